// A container of rendered items that belongs to one output connection
// point: the tile container of an image output, the value container of a
// scalar output, or a plain vector.
#pragma once

#include <iosfwd>
#include <memory>

#include "DroskSmartPtr.h"
#include "ImaEmbeddedRenderedItemContainer.h"

class ImaDataDesc;
class ImaOutputConnectionPoint;
class ImaRenderedItem;

class ImaRenderedItemContainer : public ImaEmbeddedRenderedItemContainer {
 public:
  // Walks a container's items. Made from a container, it wraps (and owns)
  // the iterator that the container makes for the kind and request;
  // concrete iterators derive from it and walk themselves.
  class Iterator {
   public:
    Iterator(ImaRenderedItemContainer &container, int kind, const DroskSmartPtr<ImaDataDesc> &request);
    Iterator(const Iterator &) = delete;
    Iterator &operator=(const Iterator &) = delete;
    // Counted: an item made by the walk lives while the caller holds it.
    virtual DroskSmartPtr<ImaRenderedItem> current();
    virtual void advance();
    virtual bool atEnd() const;
    virtual ~Iterator();

   protected:
    Iterator() = default;

   private:
    std::unique_ptr<Iterator> inner;
  };

  explicit ImaRenderedItemContainer(ImaOutputConnectionPoint *owner = nullptr) : owner(owner) {}

  virtual ImaOutputConnectionPoint *getOwner() const { return owner; }
  // "<owner's transform label>:<owner's name>"; "NULL" stands for a missing
  // owner or transform.
  virtual void print(std::ostream &stream) const;
  virtual void addItem(const DroskSmartPtr<ImaRenderedItem> &item);
  virtual void removeItem(const DroskSmartPtr<ImaRenderedItem> &item);
  // While caching, the container keeps a reference on every item.
  virtual void setCaching(bool on) = 0;
  virtual void invalidateAll() = 0;
  // A new iterator, owned by the caller, over the items the kind and the
  // request select.
  virtual Iterator *makeIterator(int kind, const DroskSmartPtr<ImaDataDesc> &request) = 0;

  // Not counted: the output whose items these are.
  ImaOutputConnectionPoint *owner;
};
