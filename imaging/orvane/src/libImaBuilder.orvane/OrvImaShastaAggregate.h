// The graph node of a "shasta" operand: one ImaShastaOperationT<short>
// labelled "shasta" over the operand's tone-scale settings, results and
// debug settings.
#pragma once

#include "OrvImaOperandAggregate.h"
#include "OrvShastaOperand.h"

class OrvImaShastaAggregate : public OrvImaOperandAggregate<OrvShastaOperand> {
 public:
  // 105 "OrvOperandPtr is wrong type.", 202 "Failed in 'new
  // ImaShastaOperationT'.", 1 "Caught exception.".
  explicit OrvImaShastaAggregate(const DroskSmartPtr<OrvOperand> &operand);
  OrvImaShastaAggregate(const OrvImaShastaAggregate &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), OrvImaOperandAggregate(other) {}

  DroskSmartPtr<ImaTransform> clone() const override;
};
