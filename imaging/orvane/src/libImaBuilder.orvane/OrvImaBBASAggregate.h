// The graph node of a "BBAS" operand: one ImaBBASOperation labelled "BBAS"
// over the operand's tuning, noise table split into its four columns,
// belief maps and debug settings. The belief maps borrow the operand's
// planes, which is why the aggregate (and every copy) holds the operand.
#pragma once

#include "OrvBBASOperand.h"
#include "OrvImaOperandAggregate.h"

class OrvImaBBASAggregate : public OrvImaOperandAggregate<OrvBBASOperand> {
 public:
  // 105 "OrvOperandPtr is wrong type." or "Noise table for bbas operand
  // does not have 4 columns", 101 "Noise table for bbas operand has NULL
  // data pointer", 202 "Failed in 'new ImaBBASOperationT'.", and the
  // engine's four exception handlers; all in the status only.
  explicit OrvImaBBASAggregate(const DroskSmartPtr<OrvOperand> &operand);
  OrvImaBBASAggregate(const OrvImaBBASAggregate &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), OrvImaOperandAggregate(other) {}

  DroskSmartPtr<ImaTransform> clone() const override;
};
