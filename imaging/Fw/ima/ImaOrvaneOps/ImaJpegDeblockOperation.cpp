/*
 * Connects the deblocking kernel to the transform registry: the registry entry holds a maker for
 * an operation without input, and determineOp builds a kernel for the input that matches a tile.
 */
#include "ImaJpegDeblockOperation.h"

#include "ImaJpegDeblockOp.h"
#include "ImaTransformFactoryEntry.h"

namespace ima_jpeg_deblock_operation {

DroskSmartPtr<ImaTransform> makeJpegDeblock() {
  // With a null source the base constructor sets no input, so one has to be connected before use.
  return DroskSmartPtr<ImaTransform>(new ImaJpegDeblockOperation(DroskSmartPtr<ImaTransform>(), 0, 0.0, 0.0, 0));
}

const ImaTransformFactoryEntry ImaJpegDeblockOperationRegistryEntry("ImaJpegDeblockOperation", "JpegDeblock", 2, 13,
                                                                    makeJpegDeblock);

}  // namespace ima_jpeg_deblock_operation

ImaJpegDeblockOperation::~ImaJpegDeblockOperation() = default;

DroskSmartPtr<ImaTransform> ImaJpegDeblockOperation::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaJpegDeblockOperation(*this));
}

DroskSmartPtr<ImaImageOp> ImaJpegDeblockOperation::determineOp(const ImaTileId &id, std::int32_t) {
  // The thresholds are read here, and the kernel keeps its own copies of the numbers.
  return DroskSmartPtr<ImaImageOp>(new ImaJpegDeblockOp(DroskSmartPtr<Ima2DImage>(getMatchingPixelInput(id, 0, 0)),
                                                        getGradDirThresh(), getBlockMeanThresh(),
                                                        getLowDetailThresh(), getChromaSwitch()));
}
