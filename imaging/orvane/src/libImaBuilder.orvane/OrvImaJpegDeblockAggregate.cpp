/*
 * Builds either a deblocking operation or a pass-through, so the node has the same two alias
 * points whichever the operand's flag selects. The choice is made once, at construction; the base
 * class then labels and wires the operation it was given.
 */
#include "OrvImaJpegDeblockAggregate.h"

#include <new>

#include "ImaJpegDeblockOperation.h"
#include "ImaNopOperation.h"
#include "orvCreateAggregate.h"

namespace orv_ima_jpeg_deblock_aggregate {

const char *const kOrvImaJpegDeblockAggregateFile = "orvane/src/libImaBuilder.orvane/OrvImaJpegDeblock";
const char *const kFunction = "OrvImaJpegDeblockAggregate::OrvImaJpegDeblockAggregate";

}  // namespace orv_ima_jpeg_deblock_aggregate

OrvErrorPtr OrvJpegDeblockOperand::createAggregate(const DroskSmartPtr<OrvOperand> &operand, DroskSmartPtr<ImaTransform> &aggregate) {
  return orvCreateAggregate<OrvJpegDeblockOperand, OrvImaJpegDeblockAggregate>(operand, aggregate, kOrvImaBuilderFunction, "Can't get jpeg deblock operand pointer", "OrvImaJpegDeblockAggregate",
                                                   kOrvImaBuilderFile,
      "Failed in 'new OrvImaJpeg Deblock Aggregate'. Caught bad_alloc.");
}

OrvImaJpegDeblockAggregate::OrvImaJpegDeblockAggregate(const DroskSmartPtr<OrvOperand> &source)
    : OrvImaOperandAggregate("jpegDeblock") {
  using orv_ima_jpeg_deblock_aggregate::kFunction;
  using orv_ima_jpeg_deblock_aggregate::kOrvImaJpegDeblockAggregateFile;
  // The return type is written out because the two branches yield different pointer types, and
  // this is captured so that the label can be changed.
  buildMember(source, kFunction, kOrvImaJpegDeblockAggregateFile, "Failed in 'new ImaJpegDeblockOperation'.",
              [this](OrvJpegDeblockOperand &deblock) -> ImaOperation * {
                // The chroma mode is not the operand's to choose: always 0.
                if (deblock.bDoDeblocking == 1)
                  return new (std::nothrow)
                      ImaJpegDeblockOperation(DroskSmartPtr<ImaTransform>(), deblock.gradDirThresh,
                                              deblock.blockMeanThresh, deblock.lowDetailThresh, 0);
                // The label has to change before the return: the base class puts it on the member
                // afterwards, and the copy constructor looks the member up by it. Flags such as 0
                // and 2 both come here.
                label = "nop";
                return new (std::nothrow) ImaNopOperation();
              });
}

DroskSmartPtr<ImaTransform> OrvImaJpegDeblockAggregate::clone() const {
  return DroskSmartPtr<ImaTransform>(new OrvImaJpegDeblockAggregate(*this));
}
