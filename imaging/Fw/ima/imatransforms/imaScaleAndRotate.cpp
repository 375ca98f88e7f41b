/*
 * Resamples the caller's planar samples and writes them, turned, to the destination. The graph is
 * source, resample, reorient; the resample stage is set up and checked before the turn is built on
 * it, and the destination is first checked when imaRenderPlanar is reached.
 */
#include "imaScaleAndRotate.h"

#include "ImaReorientOperationT.h"
#include "ImaResampleOperationT.h"
#include "ImaUnits.h"
#include "imaPlanarSamples.h"

void imaScaleAndRotate(std::uint16_t *samples, std::int32_t width, std::int32_t height, std::int32_t bands,
                       std::uint16_t *destination, std::int32_t newWidth, std::int32_t newHeight, std::int32_t angle,
                       std::int32_t resamplingType, std::int32_t colorSpace) {
  // Planes lie one after another, so describing one fewer simply leaves the last unread: 4 bands
  // give 3 and 2 give 1, while 1 and 3 stay as they are.
  const std::int32_t used = bands == 2 ? 1 : (bands == 4 ? 3 : bands);
  const ImaDataType type(ImaDataType::UnsignedShort);
  const DroskSmartPtr<ImaTransform> source =
      imaPlanarSource(samples, type, width, height, used, imaSelectedColorSpace(colorSpace));

  const DroskSmartPtr<ImaResampleOperationT<unsigned short>> resample(new ImaResampleOperationT<unsigned short>(source));
  resample->setResamplingType(resamplingType == 1   ? ImaResamplingType::BILINEAR
                              : resamplingType == 2 ? ImaResamplingType::BICUBIC
                                                    : ImaResamplingType::NEAREST);
  resample->setOptimizations(false, false);
  const bool straight = angle == 0 || angle == 180;
  // For a 100 x 50 result at 90 degrees the resample makes 50 x 100, which the turn brings to 100
  // x 50.
  resample->setOutputSize(ImaValue(straight ? newWidth : newHeight, IMA_UNIT_PIXEL),
                          ImaValue(straight ? newHeight : newWidth, IMA_UNIT_PIXEL), ImaResamplingMode::SCALEXY);
  imaRequireGoodStatus(*resample);

  const ImaReorientOp::Orientation orientation = angle == 90    ? ImaReorientOp::RCW
                                                 : angle == 180 ? ImaReorientOp::R180
                                                 : angle == 270 ? ImaReorientOp::RCCW
                                                                : ImaReorientOp::NOP;
  const DroskSmartPtr<ImaTransform> turn(
      new ImaReorientOperationT<unsigned short>(DroskSmartPtr<ImaTransform>(resample.get()), orientation));
  imaRenderPlanar(turn, type, newWidth, newHeight, used, destination);
}
