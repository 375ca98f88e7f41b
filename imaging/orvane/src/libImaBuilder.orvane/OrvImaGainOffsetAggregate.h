// The graph node of a "gainOffset" operand: one ImaEBPGainAndOffsetOperation
// labelled "gainOffset". The operand chooses the 12-bit offsets and
// thresholds, the shadow and highlight share, the three methods (their low
// byte, as the operation takes them) and the filter switch; the 8-bit
// offsets and thresholds are the house's fixed choice.
// The operand is not kept: the operation holds its own values.
#pragma once

#include "OrvGainOffsetOperand.h"
#include "OrvImaOperandAggregate.h"

class OrvImaGainOffsetAggregate : public OrvImaOperandAggregate<OrvGainOffsetOperand> {
 public:
  // 105 "OrvOperandPtr is wrong type.", 202 "Failed in 'new
  // ImaGainOffsetOperation'.", 1 "Caught exception.".
  explicit OrvImaGainOffsetAggregate(const DroskSmartPtr<OrvOperand> &operand);
  OrvImaGainOffsetAggregate(const OrvImaGainOffsetAggregate &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), OrvImaOperandAggregate(other) {}

  DroskSmartPtr<ImaTransform> clone() const override;
};
