// The graph node of an "arf" operand: one ImaArfOperationT<short> labelled
// "arf" over the operand's tone table and filter settings, its pass list
// exactly the operand's (none stays none).
#pragma once

#include "OrvArfOperand.h"
#include "OrvImaOperandAggregate.h"

class OrvImaArfAggregate : public OrvImaOperandAggregate<OrvArfOperand> {
 public:
  // 105 "OrvOperandPtr is wrong type.", 202 "Failed in 'new Tsc1DLutT'." or
  // "Failed in 'new ImaArfOperationT'.", 1 "Caught exception.".
  explicit OrvImaArfAggregate(const DroskSmartPtr<OrvOperand> &operand);
  OrvImaArfAggregate(const OrvImaArfAggregate &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), OrvImaOperandAggregate(other) {}

  DroskSmartPtr<ImaTransform> clone() const override;
};
