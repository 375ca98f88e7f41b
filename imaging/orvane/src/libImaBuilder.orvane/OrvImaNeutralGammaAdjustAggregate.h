// The graph node of a "neutralGammaAdjust" operand: one ImaEBPGammaOperation
// labelled "gammaAdjust". The operand chooses the gamma limits, the edge
// threshold and the 12-bit mean thresholds and Citras scalar; the 8-bit
// ones are the house's fixed choice. Its neutral black offset is not used.
// The operand is not kept: the operation holds its own values.
#pragma once

#include "OrvImaOperandAggregate.h"
#include "OrvNeutralGammaAdjustOperand.h"

class OrvImaNeutralGammaAdjustAggregate : public OrvImaOperandAggregate<OrvNeutralGammaAdjustOperand> {
 public:
  // 105 "OrvOperandPtr is wrong type.", 202 "Failed in 'new
  // ImaNeutralGammaAdjustOperation'.", 1 "Caught exception.".
  explicit OrvImaNeutralGammaAdjustAggregate(const DroskSmartPtr<OrvOperand> &operand);
  OrvImaNeutralGammaAdjustAggregate(const OrvImaNeutralGammaAdjustAggregate &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), OrvImaOperandAggregate(other) {}

  DroskSmartPtr<ImaTransform> clone() const override;
};
