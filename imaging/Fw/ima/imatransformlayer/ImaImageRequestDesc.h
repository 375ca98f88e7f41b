// A request for a region of an image output.
#pragma once

#include "DroskSmartPtr.h"
#include "ImaDataDesc.h"
#include "ImaXyRegion.h"

class ImaImageOutputCP;

class ImaImageRequestDesc : public ImaDataDesc {
 public:
  ImaImageRequestDesc(const DroskSmartPtr<ImaXyRegion> &region, ImaImageOutputCP *output)
      : region(region), output(output) {}
  // The region is cloned, so the copy's box can change on its own.
  ImaImageRequestDesc(const ImaImageRequestDesc &other);
  DroskSmartPtr<ImaDataDesc> clone() const override;
  DroskSmartPtr<ImaXyRegion> getRegion() const { return region; }

  DroskSmartPtr<ImaXyRegion> region;
  // Not counted; may be null.
  ImaImageOutputCP *output;
};
