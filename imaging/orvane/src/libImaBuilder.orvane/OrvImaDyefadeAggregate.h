// The graph node of a "dyefade" operand: one ImaDyefadeOperationT<short>
// labelled "dyefade", its values translated from the analysis results the
// operand carries; the low-pass and the code range keep their defaults.
#pragma once

#include "ImaDyefadeParams.h"
#include "OrvDyefadeOperand.h"
#include "OrvDyefadeResults.h"
#include "OrvImaOperandAggregate.h"

class OrvImaDyefadeAggregate : public OrvImaOperandAggregate<OrvDyefadeOperand> {
 public:
  // 105 "OrvOperandPtr is wrong type.", 202 "Failed in 'new
  // ImaDyefadeOperationT'.", 1 "Caught exception.".
  explicit OrvImaDyefadeAggregate(const DroskSmartPtr<OrvOperand> &operand);
  OrvImaDyefadeAggregate(const OrvImaDyefadeAggregate &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), OrvImaOperandAggregate(other) {}

  DroskSmartPtr<ImaTransform> clone() const override;

  // The operand's record read as the analysis results it holds.
  static OrvDyefadeResults resultsOf(const OrvDyefadeRecord &record);
  // The operation's values from the results: the ImaDyefadeParams
  // defaults, the results' values over all but satLpfSigma, satLpfSize and
  // maxValue.
  static ImaDyefadeParams operationParams(const OrvDyefadeResults &results);
};
