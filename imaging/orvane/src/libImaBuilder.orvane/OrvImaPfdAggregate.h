// The graph node of a "Pfd" operand: one ImaPfdOperationT<short> labelled
// "pfd" over the operand's tone table and pyramid settings (the pedestal
// sigma always the default 0.9).
#pragma once

#include "OrvImaOperandAggregate.h"
#include "OrvPfdOperand.h"

class OrvImaPfdAggregate : public OrvImaOperandAggregate<OrvPfdOperand> {
 public:
  // 105 "OrvOperandPtr is wrong type.", 202 "Failed in 'new Tsc1DLutT'." or
  // "Failed in 'new ImaPfdOperationT'.", 1 "Caught exception.".
  explicit OrvImaPfdAggregate(const DroskSmartPtr<OrvOperand> &operand);
  OrvImaPfdAggregate(const OrvImaPfdAggregate &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), OrvImaOperandAggregate(other) {}

  DroskSmartPtr<ImaTransform> clone() const override;
};
