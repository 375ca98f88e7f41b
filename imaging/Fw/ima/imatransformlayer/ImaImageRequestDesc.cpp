/*
 * Copies a request so that its region is a separate object, or null as before, while the output
 * pointer still names the same output.
 */
#include "ImaImageRequestDesc.h"

// The temporary from clone() lives until the full expression ends, so the new pointer takes its
// hold before the temporary lets go.
ImaImageRequestDesc::ImaImageRequestDesc(const ImaImageRequestDesc &other)
    : DroskRefCount<DroskMutex>(),
      ImaDataDesc(other),
      region(other.region.isNull() ? DroskSmartPtr<ImaXyRegion>()
                                   : DroskSmartPtr<ImaXyRegion>(
                                         static_cast<ImaXyRegion *>(other.region->clone().get()))),
      output(other.output) {}

DroskSmartPtr<ImaDataDesc> ImaImageRequestDesc::clone() const {
  return DroskSmartPtr<ImaDataDesc>(new ImaImageRequestDesc(*this));
}
