// The noise filtering capability's implementation: the coring settings,
// given or from the cache (else the defaults), and their export in the
// "noiseFiltering" pack.
#pragma once

#include "OrvNoiseFilteringDPI.h"
#include "OrvPointAdjustCapabilityImpl.h"
#include "orvPrintPointAdjust.h"

class OrvNoiseFilteringCapabilityImpl
    : public OrvPointAdjustCapabilityImpl<OrvNoiseFilteringMember, OrvNoiseFilteringDPI> {
 public:
  using OrvPointAdjustCapabilityImpl::OrvPointAdjustCapabilityImpl;
  // The facade's form: the parameters given, or those of the cached file,
  // or the defaults.
  OrvNoiseFilteringCapabilityImpl(const OrvScenePtr &scene, const OrvNoiseFilteringParams *params)
      : OrvPointAdjustCapabilityImpl(scene, OrvNoiseFilteringMember::folder, params) {}
};

// "OrvNoiseFilteringParams:" and its three labelled lines.
inline std::ostream &operator<<(std::ostream &stream, const OrvNoiseFilteringParams &params) {
  return orvPrintPointAdjustParams(stream, "OrvNoiseFilteringParams:", params);
}
