// The red-eye operand of a parameter pack: the current red-eye settings and the
// marked rectangles with theirs.
#pragma once

#include "OrvDefectOperandT.h"
#include "OrvRedEyeSettings.h"

class OrvRedEyeOperand : public OrvDefectOperandT<OrvRedEyeKind, OrvRedEyeSettings, OrvRedEyeOperand> {
 public:
  using OrvDefectOperandT::OrvDefectOperandT;
};
