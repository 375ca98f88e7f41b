// What a buffer or file holds: the colour space of its bands and the data
// organisation of its samples.
#pragma once

#include "DroskMutex.h"
#include "DroskRefCount.h"
#include "DroskSmartPtr.h"
#include "ImaColorSpace.h"
#include "ImaSimpleDataOrg.h"

class ImaBufferInfo : public DroskRefCount<DroskMutex> {
 public:
  ImaBufferInfo(const ConstDroskSmartPtr<ImaColorSpace> &colorSpace, const ConstDroskSmartPtr<ImaSimpleDataOrg> &dataOrg)
      : colorSpace(colorSpace), dataOrg(dataOrg) {}
  // Clones both.
  ImaBufferInfo(const ImaBufferInfo &other);
  ImaBufferInfo &operator=(const ImaBufferInfo &) = delete;
  virtual ~ImaBufferInfo();

  virtual DroskSmartPtr<ImaBufferInfo> clone() const;
  void set(const ConstDroskSmartPtr<ImaColorSpace> &newColorSpace,
           const ConstDroskSmartPtr<ImaSimpleDataOrg> &newDataOrg);

  ConstDroskSmartPtr<ImaColorSpace> colorSpace;
  ConstDroskSmartPtr<ImaSimpleDataOrg> dataOrg;
};
