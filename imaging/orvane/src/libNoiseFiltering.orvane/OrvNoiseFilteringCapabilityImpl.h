// The noise filtering capability's implementation: the coring settings,
// given or from the cache (else the defaults), and their export in the
// "noiseFiltering" pack.
#pragma once

#include "OrvNoiseFilteringDPI.h"
#include "OrvPointAdjustCapabilityImpl.h"

class OrvNoiseFilteringCapabilityImpl
    : public OrvPointAdjustCapabilityImpl<OrvNoiseFilteringMember, OrvNoiseFilteringDPI> {
 public:
  using OrvPointAdjustCapabilityImpl::OrvPointAdjustCapabilityImpl;
};
