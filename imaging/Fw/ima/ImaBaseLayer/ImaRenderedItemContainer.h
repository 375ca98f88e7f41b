// A container of rendered items that belongs to one output connection
// point: the tile container of an image output, the value container of a
// scalar output, or a plain vector.
#pragma once

#include "DroskSmartPtr.h"
#include "ImaEmbeddedRenderedItemContainer.h"

class ImaOutputConnectionPoint;

class ImaRenderedItemContainer : public ImaEmbeddedRenderedItemContainer {
 public:
  explicit ImaRenderedItemContainer(ImaOutputConnectionPoint *owner = nullptr) : owner(owner) {}

  virtual ImaOutputConnectionPoint *getOwner() const { return owner; }
  virtual void addItem(const DroskSmartPtr<ImaRenderedItem> &item);
  virtual void removeItem(const DroskSmartPtr<ImaRenderedItem> &item);
  // While caching, the container keeps a reference on every item.
  virtual void setCaching(bool on) = 0;
  virtual void invalidateAll() = 0;

  // Not counted: the output whose items these are.
  ImaOutputConnectionPoint *owner;
};
