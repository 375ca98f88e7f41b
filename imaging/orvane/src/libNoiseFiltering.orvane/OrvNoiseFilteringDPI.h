// The noise filtering capability's parameter file
// (dataPathItems\noiseFiltering\noiseFiltering.dpi) and its 76-byte image.
#pragma once

#include "OrvNoiseFilteringMember.h"
#include "OrvPointAdjustDPI.h"

class OrvNoiseFilteringDPI : public OrvPointAdjustDPI<OrvNoiseFilteringMember, OrvNoiseFilteringDPI> {
 public:
  using OrvPointAdjustDPI::OrvPointAdjustDPI;
};
