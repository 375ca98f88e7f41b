// The black printing capability's parameter file
// (dataPathItems\blackPrinting\blackPrinting.dpi) and its byte image.
#pragma once

#include "OrvBlackPrintingMember.h"
#include "OrvPointAdjustDPI.h"

class OrvBlackPrintingDPI : public OrvPointAdjustDPI<OrvBlackPrintingMember, OrvBlackPrintingDPI> {
 public:
  using OrvPointAdjustDPI::OrvPointAdjustDPI;
};
