// The graph node of a "noiseFiltering" operand: one
// ImaEBPNoiseFilterOperation labelled "noiseFiltering". The operand only
// chooses the settings for 12-bit pictures; those for 8-bit pictures and
// the edge padding (extended) are the house's fixed choice.
// The operand is not kept: the operation holds its own values.
#pragma once

#include "OrvImaOperandAggregate.h"
#include "OrvNoiseFilteringOperand.h"

class OrvImaNoiseFilteringAggregate : public OrvImaOperandAggregate<OrvNoiseFilteringOperand> {
 public:
  // 105 "OrvOperandPtr is wrong type.", 202 "Failed in 'new
  // ImaNoiseFilteringOperation'.", 1 "Caught exception.".
  explicit OrvImaNoiseFilteringAggregate(const DroskSmartPtr<OrvOperand> &operand);
  OrvImaNoiseFilteringAggregate(const OrvImaNoiseFilteringAggregate &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), OrvImaOperandAggregate(other) {}

  DroskSmartPtr<ImaTransform> clone() const override;
};
