// The graph node of a "citras" operand: one ImaCitrasOperationT<short>
// labelled "citras" over the operand's tone table and block-tone settings,
// always clipping to [minValue, maxValue].
#pragma once

#include "OrvCitrasOperand.h"
#include "OrvImaOperandAggregate.h"

class OrvImaCitrasAggregate : public OrvImaOperandAggregate<OrvCitrasOperand> {
 public:
  // 105 "OrvOperandPtr is wrong type.", 202 "Failed in 'new Tsc1DLutT'." or
  // "Failed in 'new ImaCitrasOperationT'.", 1 "Caught exception.".
  explicit OrvImaCitrasAggregate(const DroskSmartPtr<OrvOperand> &operand);
  OrvImaCitrasAggregate(const OrvImaCitrasAggregate &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), OrvImaOperandAggregate(other) {}

  DroskSmartPtr<ImaTransform> clone() const override;
};
