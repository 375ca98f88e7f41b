/*
 * Copies a render request deeply: the base part is copied, a region is cloned, and a null region,
 * meaning the whole input, stays null.
 */
#include "ImaImageRenderParmsDesc.h"

ImaImageRenderParmsDesc::ImaImageRenderParmsDesc(const ImaImageRenderParmsDesc &other)
    : DroskRefCount<DroskMutex>(), ImaDataDesc(other),
      region(other.region.isNull() ? DroskSmartPtr<ImaXyRegion>() : other.region->cloneXy()) {}

ImaImageRenderParmsDesc::~ImaImageRenderParmsDesc() = default;

DroskSmartPtr<ImaDataDesc> ImaImageRenderParmsDesc::clone() const {
  return DroskSmartPtr<ImaDataDesc>(new ImaImageRenderParmsDesc(*this));
}
