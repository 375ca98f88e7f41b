// The graph node of a "falloff" operand: one ImaLensFalloffOperation
// labelled "falloff" with the operand's scale, maximum and stops; the
// operand itself is not kept. The values are not checked here: the
// operation's set-up refuses a negative scale or negative stops.
#pragma once

#include "OrvFalloffOperand.h"
#include "OrvImaOperandAggregate.h"

class OrvImaFalloffAggregate : public OrvImaOperandAggregate<OrvFalloffOperand> {
 public:
  // 102 "Can't get Falloff operand pointer" (function
  // "OrvImaFalloffAggregate"), 202 "Failed in 'new ImaMonadicOperationTC3'.",
  // 1 "Caught exception.".
  explicit OrvImaFalloffAggregate(const DroskSmartPtr<OrvOperand> &operand);
  OrvImaFalloffAggregate(const OrvImaFalloffAggregate &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), OrvImaOperandAggregate(other) {}

  DroskSmartPtr<ImaTransform> clone() const override;
};
