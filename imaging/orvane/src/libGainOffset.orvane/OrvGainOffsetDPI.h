// The gain and offset capability's parameter file
// (dataPathItems\gainOffset\gainOffset.dpi) and its byte image.
#pragma once

#include "OrvGainOffsetMember.h"
#include "OrvPointAdjustDPI.h"

class OrvGainOffsetDPI : public OrvPointAdjustDPI<OrvGainOffsetMember, OrvGainOffsetDPI> {
 public:
  using OrvPointAdjustDPI::OrvPointAdjustDPI;
};
