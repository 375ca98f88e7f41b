// The graph node of an "adaptSharp" operand: one
// ImaAdaptSharpOperationT<short> labelled "adaptSharp" over the operand's
// sharpening settings and its updated noise table (one noise level per
// code value), the signal variance always measured in a window.
#pragma once

#include "OrvAdaptSharpOperand.h"
#include "OrvImaOperandAggregate.h"

class OrvImaAdaptSharpAggregate : public OrvImaOperandAggregate<OrvAdaptSharpOperand> {
 public:
  // 105 "OrvOperandPtr is wrong type.", 202 "Failed in 'new Tsc1DLutT'." or
  // "Failed in 'new ImaAdaptSharpOperationT'.", 1 "Caught exception.". An
  // operand without noise levels gives an operation without a noise table,
  // which renders only with a constant sharpening factor.
  explicit OrvImaAdaptSharpAggregate(const DroskSmartPtr<OrvOperand> &operand);
  OrvImaAdaptSharpAggregate(const OrvImaAdaptSharpAggregate &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), OrvImaOperandAggregate(other) {}

  DroskSmartPtr<ImaTransform> clone() const override;
};
