// The graph node of a "shasta" operand: one ImaShastaOperationT<short>
// labelled "shasta" over the operand's tone-scale settings, results and
// debug settings, shown outside as "input" and "output". It keeps the
// operand for as long as it lives. Construction never throws: a failure is
// the aggregate's status, and such an aggregate has no member.
#pragma once

#include "DroskSmartPtr.h"
#include "ImaOperation.h"
#include "ImaTransformAggregate.h"
#include "OrvShastaOperand.h"

class OrvImaShastaAggregate : public ImaTransformAggregate {
 public:
  // 105 "OrvOperandPtr is wrong type.", 202 "Failed in 'new
  // ImaShastaOperationT'.", 1 "Caught exception.".
  explicit OrvImaShastaAggregate(const DroskSmartPtr<OrvOperand> &operand);
  OrvImaShastaAggregate(const OrvImaShastaAggregate &other);
  ~OrvImaShastaAggregate() override;

  DroskSmartPtr<ImaTransform> clone() const override;

 private:
  DroskSmartPtr<ImaOperation> operation;
  DroskSmartPtr<OrvShastaOperand> operand;
};
