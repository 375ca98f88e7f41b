/*
 * Copies get their own clones of the colour space and data organisation, while set takes over the
 * pointers it is given.
 */
#include "ImaBufferInfo.h"

// The base is default-constructed, not copied, so the new object does not inherit its source's
// reference count. Null members stay null.
ImaBufferInfo::ImaBufferInfo(const ImaBufferInfo &other)
    : DroskRefCount<DroskMutex>(),
      colorSpace(other.colorSpace.isNull() ? nullptr : other.colorSpace->clone()),
      dataOrg(other.dataOrg.isNull() ? nullptr : static_cast<ImaSimpleDataOrg *>(other.dataOrg->clone())) {}

ImaBufferInfo::~ImaBufferInfo() = default;

DroskSmartPtr<ImaBufferInfo> ImaBufferInfo::clone() const { return DroskSmartPtr<ImaBufferInfo>(new ImaBufferInfo(*this)); }

void ImaBufferInfo::set(const ConstDroskSmartPtr<ImaColorSpace> &newColorSpace,
                        const ConstDroskSmartPtr<ImaSimpleDataOrg> &newDataOrg) {
  colorSpace = newColorSpace;
  dataOrg = newDataOrg;
}
