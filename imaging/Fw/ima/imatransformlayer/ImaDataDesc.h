// A description of data somebody asks an output for; image requests carry
// a region.
#pragma once

#include "DroskMutex.h"
#include "DroskRefCount.h"
#include "DroskSmartPtr.h"

class ImaDataDesc : public virtual DroskRefCount<DroskMutex> {
 public:
  ImaDataDesc() = default;
  ImaDataDesc(const ImaDataDesc &) : DroskRefCount<DroskMutex>() {}
  ImaDataDesc &operator=(const ImaDataDesc &) = delete;
  virtual ~ImaDataDesc() = default;
  virtual DroskSmartPtr<ImaDataDesc> clone() const = 0;
};
