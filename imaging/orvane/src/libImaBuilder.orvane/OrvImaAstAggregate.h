// The graph node of an Ast operand: one ImaAstOperationT<short> labelled
// "ast" over the operand's tone table and fixed-point gain table.
#pragma once

#include "OrvAstOperand.h"
#include "OrvImaOperandAggregate.h"

class OrvImaAstAggregate : public OrvImaOperandAggregate<OrvAstOperand> {
 public:
  // 105 "OrvOperandPtr is wrong type." for an operand of another class, the
  // operand's own error when it cannot hand out its tables, 202 "Failed in
  // 'new Tsc1DLutT'." or "Failed in 'new ImaMonadicOperationTC3'." when a
  // table or the operation cannot be made, 1 "Caught exception.".
  explicit OrvImaAstAggregate(const DroskSmartPtr<OrvOperand> &operand);
  OrvImaAstAggregate(const OrvImaAstAggregate &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), OrvImaOperandAggregate(other) {}

  DroskSmartPtr<ImaTransform> clone() const override;
};
