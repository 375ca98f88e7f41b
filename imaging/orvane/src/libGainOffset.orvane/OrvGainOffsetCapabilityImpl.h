// The gain and offset capability's implementation: its record, from the
// cache or the defaults, and its export.
#pragma once

#include "OrvGainOffsetDPI.h"
#include "OrvPointAdjustCapabilityImpl.h"

class OrvGainOffsetCapabilityImpl : public OrvPointAdjustCapabilityImpl<OrvGainOffsetMember, OrvGainOffsetDPI> {
 public:
  using OrvPointAdjustCapabilityImpl::OrvPointAdjustCapabilityImpl;
};
