// The date operand of a parameter pack: the current date settings and the
// marked rectangles with theirs.
#pragma once

#include "OrvDefectOperandT.h"
#include "OrvDateSettings.h"

class OrvDateOperand : public OrvDefectOperandT<OrvDateKind, OrvDateSettings, OrvDateOperand> {
 public:
  using OrvDefectOperandT::OrvDefectOperandT;
};
