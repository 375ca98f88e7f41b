// The state that copies of a region share until one of them changes: the
// space the box is measured in and the box. Neither is changed in place;
// a change puts new objects into the changing region's own body.
#pragma once

#include "DroskMutex.h"
#include "DroskRefCount.h"
#include "DroskSmartPtr.h"
#include "ImaXyBox.h"
#include "ImaXyCoordSpace.h"

struct ImaXyRegionBody : public DroskRefCount<DroskMutex> {
  ImaXyRegionBody(const ConstDroskSmartPtr<ImaXyCoordSpace> &space, const ConstDroskSmartPtr<ImaXyBox> &box)
      : space(space), box(box) {}

  ConstDroskSmartPtr<ImaXyCoordSpace> space;
  ConstDroskSmartPtr<ImaXyBox> box;
};
