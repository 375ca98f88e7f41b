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
  build(source, kFunction, kOrvImaJpegDeblockAggregateFile,
        [this](OrvJpegDeblockOperand &deblock, DroskSmartPtr<ImaOperation> &made) -> OrvErrorPtr {
          if (deblock.bDoDeblocking == 1) {
            // The chroma mode is not the operand's to choose: always 0.
            made = DroskSmartPtr<ImaOperation>(new (std::nothrow) ImaJpegDeblockOperation(
                DroskSmartPtr<ImaTransform>(), deblock.gradDirThresh, deblock.blockMeanThresh,
                deblock.lowDetailThresh, 0));
          } else {
            label = "nop";
            made = DroskSmartPtr<ImaOperation>(new (std::nothrow) ImaNopOperation());
          }
          if (made.isNull())
            return OrvError::create(202, kFunction, "Failed in 'new ImaJpegDeblockOperation'.",
                                    kOrvImaJpegDeblockAggregateFile, __LINE__);
          return orvNoError;
        });
}

DroskSmartPtr<ImaTransform> OrvImaJpegDeblockAggregate::clone() const {
  return DroskSmartPtr<ImaTransform>(new OrvImaJpegDeblockAggregate(*this));
}
