/*
 * Turns the caller's samples in place with a one-step reorient graph that reads from the buffer
 * and ends in it; the separate buffer inside imaRenderPlanar keeps the source intact until the
 * turn is done.
 */
#include "imaRotateRightAngle.h"

#include "ImaColorSpaceFamily.h"
#include "ImaReorientOperationT.h"
#include "imaPlanarSamples.h"

void imaRotateRightAngle(std::uint16_t *samples, std::int32_t width, std::int32_t height, std::int32_t bands,
                         std::int32_t angle) {
  if (angle == 0) return;
  const ImaDataType type(ImaDataType::UnsignedShort);
  const DroskSmartPtr<ImaTransform> source =
      imaPlanarSource(samples, type, width, height, bands, ConstDroskSmartPtr<ImaColorSpace>(new ImaRPDColorSpace(0, 4095)));
  const ImaReorientOp::Orientation orientation =
      angle == 90 ? ImaReorientOp::RCW : (angle == 180 ? ImaReorientOp::R180 : ImaReorientOp::RCCW);
  const DroskSmartPtr<ImaTransform> turn(new ImaReorientOperationT<unsigned short>(source, orientation));
  const bool quarter = orientation != ImaReorientOp::R180;
  // A 6 x 4 image turned by 90 is rendered as 4 x 6; the sample count is the same, so it fits the
  // buffer.
  imaRenderPlanar(turn, type, quarter ? height : width, quarter ? width : height, bands, samples);
}
