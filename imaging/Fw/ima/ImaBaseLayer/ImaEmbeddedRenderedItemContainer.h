// What a rendered item's container link points to: a counted container
// that is told when one of its items goes away.
#pragma once

#include "DroskMutex.h"
#include "VDroskRefCount.h"

class ImaRenderedItem;

class ImaEmbeddedRenderedItemContainer : public VDroskRefCount<DroskMutex> {
 public:
  // The item is being destroyed; the container forgets it.
  virtual void discardReference(ImaRenderedItem *item) = 0;
};
