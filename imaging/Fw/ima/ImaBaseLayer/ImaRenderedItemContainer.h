// A container of rendered items that belongs to one output connection
// point: the tile container of an image output, the value container of a
// scalar output, or a plain vector.
#pragma once

#include "DroskSmartPtr.h"
#include "ImaEmbeddedRenderedItemContainer.h"

class ImaDataDesc;
class ImaOutputConnectionPoint;
class ImaRenderedItem;

class ImaRenderedItemContainer : public ImaEmbeddedRenderedItemContainer {
 public:
  // A walk over the items of a container. current() is counted: an item the
  // walk makes lives while the caller holds it.
  class Iterator {
   public:
    virtual ~Iterator() = default;
    virtual DroskSmartPtr<ImaRenderedItem> current() = 0;
    virtual void advance() = 0;
    virtual bool atEnd() const = 0;
  };

  explicit ImaRenderedItemContainer(ImaOutputConnectionPoint *owner = nullptr) : owner(owner) {}

  virtual ImaOutputConnectionPoint *getOwner() const { return owner; }
  virtual void addItem(const DroskSmartPtr<ImaRenderedItem> &item);
  virtual void removeItem(const DroskSmartPtr<ImaRenderedItem> &item);
  // While caching, the container keeps a reference on every item.
  virtual void setCaching(bool on) = 0;
  virtual void invalidateAll() = 0;
  // A new walk owned by the caller. Made missing (non-zero): every item the
  // request covers, made where absent; otherwise the items there are.
  virtual Iterator *makeIterator(int makeMissing, const DroskSmartPtr<ImaDataDesc> &request) = 0;

  // Not counted: the output whose items these are.
  ImaOutputConnectionPoint *owner;
};
