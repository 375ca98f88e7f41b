// The dust operand of a parameter pack: the current dust settings and the
// marked rectangles with theirs.
#pragma once

#include "OrvDefectOperandT.h"
#include "OrvDustSettings.h"

class OrvDustOperand : public OrvDefectOperandT<OrvDustKind, OrvDustSettings, OrvDustOperand> {
 public:
  using OrvDefectOperandT::OrvDefectOperandT;
};
