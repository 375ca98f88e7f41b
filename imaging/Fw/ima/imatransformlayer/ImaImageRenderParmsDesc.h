// What a sink is asked to render: a region of its input, or the whole input
// when the region is null.
#pragma once

#include "DroskSmartPtr.h"
#include "ImaDataDesc.h"
#include "ImaXyRegion.h"

class ImaImageRenderParmsDesc : public ImaDataDesc {
 public:
  explicit ImaImageRenderParmsDesc(const DroskSmartPtr<ImaXyRegion> &region) : region(region) {}
  // The region is cloned, so the copy's region changes on its own.
  ImaImageRenderParmsDesc(const ImaImageRenderParmsDesc &other);
  ~ImaImageRenderParmsDesc() override;

  DroskSmartPtr<ImaDataDesc> clone() const override;
  DroskSmartPtr<ImaXyRegion> getRegion() const { return region; }
  void setRegion(const DroskSmartPtr<ImaXyRegion> &newRegion) { region = newRegion; }

 private:
  DroskSmartPtr<ImaXyRegion> region;
};
