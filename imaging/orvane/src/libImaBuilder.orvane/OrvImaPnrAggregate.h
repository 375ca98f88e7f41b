// The graph node of a "pnr" operand: one ImaPnrOperation labelled "pnr"
// with the operand's filter settings and copies of its noise and FUGC
// tables; the operand itself is not kept.
#pragma once

#include "OrvImaOperandAggregate.h"
#include "OrvPnrOperand.h"

class OrvImaPnrAggregate : public OrvImaOperandAggregate<OrvPnrOperand> {
 public:
  // 102 "Can't get Pnr operand pointer" (function "OrvImaPnrAggregate"),
  // 202 "Failed in 'new ImaPnrOperation'.", 1 "Caught exception.".
  explicit OrvImaPnrAggregate(const DroskSmartPtr<OrvOperand> &operand);
  OrvImaPnrAggregate(const OrvImaPnrAggregate &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), OrvImaOperandAggregate(other) {}

  DroskSmartPtr<ImaTransform> clone() const override;
};
