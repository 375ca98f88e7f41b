// The black printing capability's implementation: its record, from the
// cache or the defaults, and its export.
#pragma once

#include "OrvBlackPrintingDPI.h"
#include "OrvPointAdjustCapabilityImpl.h"

class OrvBlackPrintingCapabilityImpl : public OrvPointAdjustCapabilityImpl<OrvBlackPrintingMember, OrvBlackPrintingDPI> {
 public:
  using OrvPointAdjustCapabilityImpl::OrvPointAdjustCapabilityImpl;
};
