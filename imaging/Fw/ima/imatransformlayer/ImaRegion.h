// The part of an image somebody asks for, in a coordinate space.
#pragma once

#include "DroskMutex.h"
#include "DroskRefCount.h"
#include "DroskSmartPtr.h"

class ImaCoordSpace;

class ImaRegion : public DroskRefCount<DroskMutex> {
 public:
  ImaRegion() = default;
  ImaRegion(const ImaRegion &) : DroskRefCount<DroskMutex>() {}
  ImaRegion &operator=(const ImaRegion &) = delete;
  virtual ~ImaRegion() = default;

  virtual DroskSmartPtr<ImaRegion> clone() const = 0;
  virtual ConstDroskSmartPtr<ImaCoordSpace> getCoordSpace() const = 0;
  virtual void setCoordSpace(const ConstDroskSmartPtr<ImaCoordSpace> &space) = 0;
};
