// The blemish operand of a parameter pack: the current blemish settings and the
// marked rectangles with theirs.
#pragma once

#include "OrvDefectOperandT.h"
#include "OrvBlemishSettings.h"

class OrvBlemishOperand : public OrvDefectOperandT<OrvBlemishKind, OrvBlemishSettings, OrvBlemishOperand> {
 public:
  using OrvDefectOperandT::OrvDefectOperandT;
};
