// The black printing capability: carries its parameter file's record into the
// scene's "blackPrinting" pack.
#pragma once

#include "OrvBlackPrintingCapabilityImpl.h"
#include "OrvPointAdjustCapability.h"

class OrvBlackPrintingCapability : public OrvPointAdjustCapability<OrvBlackPrintingMember, OrvBlackPrintingCapability, OrvBlackPrintingCapabilityImpl> {
 public:
  using OrvPointAdjustCapability::OrvPointAdjustCapability;
};
