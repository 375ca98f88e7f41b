// The graph node of an "nra" operand: one ImaNraOperation labelled "nra"
// over a copy of the operand's noise table, whose last entry's code value
// is the operation's "maxValue"; the operand itself is not kept.
#pragma once

#include "OrvImaOperandAggregate.h"
#include "OrvNraOperand.h"

class OrvImaNraAggregate : public OrvImaOperandAggregate<OrvNraOperand> {
 public:
  // 102 "Can't get Nra operand pointer" (function "OrvImaNraAggregate"),
  // 202 "Failed in 'new ImaNraOperation'.", 1 "Caught exception.".
  explicit OrvImaNraAggregate(const DroskSmartPtr<OrvOperand> &operand);
  OrvImaNraAggregate(const OrvImaNraAggregate &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), OrvImaOperandAggregate(other) {}

  DroskSmartPtr<ImaTransform> clone() const override;
};
