// The graph node of a "citras" operand: one ImaCitrasOperationT<short>
// labelled "citras" over the operand's tone table and block-tone settings,
// always clipping to [minValue, maxValue], shown outside as "input" and
// "output". It keeps the operand for as long as it lives. Construction
// never throws: a failure is the aggregate's status, and such an aggregate
// has no member.
#pragma once

#include "DroskSmartPtr.h"
#include "ImaOperation.h"
#include "ImaTransformAggregate.h"
#include "OrvCitrasOperand.h"

class OrvImaCitrasAggregate : public ImaTransformAggregate {
 public:
  // 105 "OrvOperandPtr is wrong type.", 202 "Failed in 'new Tsc1DLutT'." or
  // "Failed in 'new ImaCitrasOperationT'.", 1 "Caught exception.".
  explicit OrvImaCitrasAggregate(const DroskSmartPtr<OrvOperand> &operand);
  OrvImaCitrasAggregate(const OrvImaCitrasAggregate &other);
  ~OrvImaCitrasAggregate() override;

  DroskSmartPtr<ImaTransform> clone() const override;

 private:
  DroskSmartPtr<ImaOperation> operation;
  DroskSmartPtr<OrvOperand> operand;
};
