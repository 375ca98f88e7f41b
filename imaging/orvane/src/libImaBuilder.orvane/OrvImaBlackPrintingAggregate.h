// The graph node of a "blackPrinting" operand: one ImaEBPBlackPrintOperation
// labelled "blackPrinting". The operand chooses the 12-bit thresholds, caps
// and ratio; the 8-bit ones and the edge padding (extended) are the
// house's fixed choice.
// The operand is not kept: the operation holds its own values.
#pragma once

#include "OrvBlackPrintingOperand.h"
#include "OrvImaOperandAggregate.h"

class OrvImaBlackPrintingAggregate : public OrvImaOperandAggregate<OrvBlackPrintingOperand> {
 public:
  // 105 "OrvOperandPtr is wrong type.", 202 "Failed in 'new
  // ImaBlackPrintingOperation'.", 1 "Caught exception.".
  explicit OrvImaBlackPrintingAggregate(const DroskSmartPtr<OrvOperand> &operand);
  OrvImaBlackPrintingAggregate(const OrvImaBlackPrintingAggregate &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), OrvImaOperandAggregate(other) {}

  DroskSmartPtr<ImaTransform> clone() const override;
};
