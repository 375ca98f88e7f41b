// The neutral gamma adjustment capability: carries its parameter file's record into the
// scene's "neutralGammaAdjust" pack.
#pragma once

#include "OrvNeutralGammaAdjustCapabilityImpl.h"
#include "OrvPointAdjustCapability.h"

class OrvNeutralGammaAdjustCapability : public OrvPointAdjustCapability<OrvNeutralGammaAdjustMember, OrvNeutralGammaAdjustCapability, OrvNeutralGammaAdjustCapabilityImpl> {
 public:
  using OrvPointAdjustCapability::OrvPointAdjustCapability;
};
