// The graph node of a "deRender" operand: one ImaICCEffectOperation
// labelled "deRender" over the transform of the process-wide OrvDeRender
// object, with 16-bit output. The object is made from the profile of the
// first such operand of the process; later profiles do not replace it. The
// operand is not kept.
#pragma once

#include "OrvDeRenderOperand.h"
#include "OrvImaOperandAggregate.h"

class OrvImaDeRenderAggregate : public OrvImaOperandAggregate<OrvDeRenderOperand> {
 public:
  // 102 "Can't get DeRender operand pointer" (function
  // "OrvImaDeRenderAggregate"), the error of OrvDeRender::instance, 402 "The TCMS xform
  // wrapped by the ImaICCXForm is not valid.", 202 "Failed in 'new
  // ImaICCEffectOperation'.", 1 "Caught exception.".
  explicit OrvImaDeRenderAggregate(const DroskSmartPtr<OrvOperand> &operand);
  OrvImaDeRenderAggregate(const OrvImaDeRenderAggregate &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), OrvImaOperandAggregate(other) {}

  DroskSmartPtr<ImaTransform> clone() const override;
};
