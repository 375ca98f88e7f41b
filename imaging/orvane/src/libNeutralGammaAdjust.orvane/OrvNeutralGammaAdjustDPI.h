// The neutral gamma adjustment capability's parameter file
// (dataPathItems\neutralGammaAdjust\neutralGammaAdjust.dpi) and its byte image.
#pragma once

#include "OrvNeutralGammaAdjustMember.h"
#include "OrvPointAdjustDPI.h"

class OrvNeutralGammaAdjustDPI : public OrvPointAdjustDPI<OrvNeutralGammaAdjustMember, OrvNeutralGammaAdjustDPI> {
 public:
  using OrvPointAdjustDPI::OrvPointAdjustDPI;
};
