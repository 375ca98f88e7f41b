// The graph node of an Ast operand: one ImaAstOperationT<short> labelled
// "ast" over the operand's tone table and fixed-point gain table, shown
// outside as "input" and "output". It keeps the operand for as long as it
// lives. Construction never throws: a failure is the aggregate's status,
// and such an aggregate has no member and no alias point.
#pragma once

#include "DroskSmartPtr.h"
#include "ImaOperation.h"
#include "ImaTransformAggregate.h"
#include "OrvAstOperand.h"

class OrvImaAstAggregate : public ImaTransformAggregate {
 public:
  // 105 "OrvOperandPtr is wrong type." for an operand of another class, the
  // operand's own error when it cannot hand out its tables, 202 when a
  // table or the operation cannot be made, 1 "Caught exception." for
  // anything thrown.
  explicit OrvImaAstAggregate(const DroskSmartPtr<OrvOperand> &operand);
  // The member graph copied and its member "ast" found again; the operand
  // is shared.
  OrvImaAstAggregate(const OrvImaAstAggregate &other);
  ~OrvImaAstAggregate() override;

  DroskSmartPtr<ImaTransform> clone() const override;

 private:
  DroskSmartPtr<ImaOperation> operation;
  DroskSmartPtr<OrvAstOperand> operand;
};
