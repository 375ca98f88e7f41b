// The graph node of a "reRender" operand: one ImaICCEffectOperation
// labelled "reRender" over the transform of the process-wide OrvReRender
// object, with 16-bit output. The object is made from the profile of the
// first such operand of the process; later profiles do not replace it. The
// operand is not kept.
#pragma once

#include "OrvImaOperandAggregate.h"
#include "OrvReRenderOperand.h"

class OrvImaReRenderAggregate : public OrvImaOperandAggregate<OrvReRenderOperand> {
 public:
  // 102 "Can't get ReRender operand pointer" (function
  // "OrvImaReRenderAggregate"), the error of OrvReRender::instance, 402 "The TCMS xform
  // wrapped by the ImaICCXForm is not valid.", 202 "Failed in 'new
  // ImaICCEffectOperation'.", 1 "Caught exception.".
  explicit OrvImaReRenderAggregate(const DroskSmartPtr<OrvOperand> &operand);
  OrvImaReRenderAggregate(const OrvImaReRenderAggregate &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), OrvImaOperandAggregate(other) {}

  DroskSmartPtr<ImaTransform> clone() const override;
};
