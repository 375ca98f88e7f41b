// The neutral gamma adjustment capability's implementation: its record, from the
// cache or the defaults, and its export.
#pragma once

#include "OrvNeutralGammaAdjustDPI.h"
#include "OrvPointAdjustCapabilityImpl.h"

class OrvNeutralGammaAdjustCapabilityImpl : public OrvPointAdjustCapabilityImpl<OrvNeutralGammaAdjustMember, OrvNeutralGammaAdjustDPI> {
 public:
  using OrvPointAdjustCapabilityImpl::OrvPointAdjustCapabilityImpl;
};
