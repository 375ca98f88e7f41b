// The gain and offset capability: carries its parameter file's record into the
// scene's "gainOffset" pack.
#pragma once

#include "OrvGainOffsetCapabilityImpl.h"
#include "OrvPointAdjustCapability.h"

class OrvGainOffsetCapability : public OrvPointAdjustCapability<OrvGainOffsetMember, OrvGainOffsetCapability, OrvGainOffsetCapabilityImpl> {
 public:
  using OrvPointAdjustCapability::OrvPointAdjustCapability;
};
