// The graph node of a "jpegDeblock" operand: one ImaJpegDeblockOperation
// labelled "jpegDeblock" with the operand's three thresholds when the
// operand asks for deblocking (its flag exactly 1), else a pass-through
// ImaNopOperation labelled "nop".
#pragma once

#include "OrvImaOperandAggregate.h"
#include "OrvJpegDeblockOperand.h"

class OrvImaJpegDeblockAggregate : public OrvImaOperandAggregate<OrvJpegDeblockOperand> {
 public:
  // 105 "OrvOperandPtr is wrong type.", 202 "Failed in 'new
  // ImaJpegDeblockOperation'." (either member), 1 "Caught exception.".
  explicit OrvImaJpegDeblockAggregate(const DroskSmartPtr<OrvOperand> &operand);
  OrvImaJpegDeblockAggregate(const OrvImaJpegDeblockAggregate &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), OrvImaOperandAggregate(other) {}

  DroskSmartPtr<ImaTransform> clone() const override;
};
