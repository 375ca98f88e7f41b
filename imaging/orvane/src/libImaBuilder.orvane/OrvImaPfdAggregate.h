// The graph node of a "Pfd" operand: one ImaPfdOperationT<short> labelled
// "pfd" over the operand's tone table and pyramid settings (the pedestal
// sigma always the default 0.9), shown outside as "input" and "output". It
// keeps the operand for as long as it lives. Construction never throws: a
// failure is the aggregate's status, and such an aggregate has no member.
#pragma once

#include "DroskSmartPtr.h"
#include "ImaOperation.h"
#include "ImaTransformAggregate.h"
#include "OrvPfdOperand.h"

class OrvImaPfdAggregate : public ImaTransformAggregate {
 public:
  // 105 "OrvOperandPtr is wrong type.", 202 "Failed in 'new Tsc1DLutT'." or
  // "Failed in 'new ImaPfdOperationT'.", 1 "Caught exception.".
  explicit OrvImaPfdAggregate(const DroskSmartPtr<OrvOperand> &operand);
  OrvImaPfdAggregate(const OrvImaPfdAggregate &other);
  ~OrvImaPfdAggregate() override;

  DroskSmartPtr<ImaTransform> clone() const override;

 private:
  DroskSmartPtr<ImaOperation> operation;
  DroskSmartPtr<OrvOperand> operand;
};
