/*
 * Tiles of unsigned char, short or float samples are convolved here, with the sample type looked
 * up when each tile is asked for. The base class supplies the input image, the clamping range and
 * the choice of pixel kernel; this class adds the type dispatch and the pad operation that makes
 * the borders.
 */
#include "ImaConvolutionOperation.h"

#include <limits>

#include "ImaCoreMisc.h"
#include "ImaImageOutputCP.h"
#include "ImaPad4Operation.h"
#include "ImaTransformFactoryEntry.h"
#include "ImaUnits.h"

namespace ima_convolution_operation {

// The defaults leave the image as it is: a 1 x 1 kernel of 1.0 needs no border, so all four EXTEND
// pads have width 0.
DroskSmartPtr<ImaTransform> makeConvolution() {
  return DroskSmartPtr<ImaTransform>(new ImaConvolutionOperation(
      DroskSmartPtr<ImaTransform>(), ImaConvolutionOperationBase::identityKernel(), ImaPadOp::EXTEND, true));
}

const ImaTransformFactoryEntry ImaConvolutionOperationRegistryEntry("ImaConvolutionOperation", "Convolution", 2, 7,
                                                                    makeConvolution);

}  // namespace ima_convolution_operation

ImaConvolutionOperation::ImaConvolutionOperation(const DroskSmartPtr<ImaTransform> &input,
                                                 const ConstDroskSmartPtr<TscKernel> &kernel, ImaPadOp::Pad pad,
                                                 bool convolve)
    : ImaConvolutionOperationBase(input, kernel, pad, convolve) {}

ImaConvolutionOperation::ImaConvolutionOperation(const ImaConvolutionOperation &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaConvolutionOperationBase(other) {}

ImaConvolutionOperation::~ImaConvolutionOperation() = default;

DroskSmartPtr<ImaTransform> ImaConvolutionOperation::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaConvolutionOperation(*this));
}

// The input is left null because the base's ensurePad connects the new operation itself. Border
// widths are pixel counts, so they carry the pixel unit.
DroskSmartPtr<ImaOperation> ImaConvolutionOperation::makePad(std::int32_t left, std::int32_t right, std::int32_t top,
                                                             std::int32_t bottom, ImaPadOp::Pad style,
                                                             double value) const {
  return DroskSmartPtr<ImaOperation>(new ImaPad4Operation(
      DroskSmartPtr<ImaTransform>(), ImaValue(left, IMA_UNIT_PIXEL), ImaValue(right, IMA_UNIT_PIXEL),
      ImaValue(top, IMA_UNIT_PIXEL), ImaValue(bottom, IMA_UNIT_PIXEL), style, value));
}

DroskSmartPtr<ImaImageOp> ImaConvolutionOperation::determineOp(const ImaTileId &id, std::int32_t) {
  Ima2DImage *image = inputImageFor(id);
  const ImaDataType type = getPrimaryImageOutput()->commonPrecision();
  // The bounds passed here are the fallback, used when nothing is to be clipped or the input has
  // no colour space.
  if (type == ImaDataType::UnsignedChar) return chooseKernel<unsigned char>(image, clampRange(0, 255));
  if (type == ImaDataType::Short) return chooseKernel<short>(image, clampRange(-32768, 32767));
  // The lower bound is minus max(), since numeric_limits<float>::min() is the smallest positive
  // normal value, not the most negative one.
  if (type == ImaDataType::Float)
    return chooseKernel<float>(image,
                               clampRange(-std::numeric_limits<float>::max(), std::numeric_limits<float>::max()));
  ImaCoreMisc::throwUnsupportedDataType(type, className(), "ImaConvolutionOperation", 308);
}
