// The scratch operand of a parameter pack: the current scratch settings and the
// marked rectangles with theirs.
#pragma once

#include "OrvDefectOperandT.h"
#include "OrvScratchSettings.h"

class OrvScratchOperand : public OrvDefectOperandT<OrvScratchKind, OrvScratchSettings, OrvScratchOperand> {
 public:
  using OrvDefectOperandT::OrvDefectOperandT;
};
