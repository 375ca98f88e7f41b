/*
 * Carries the caller's planar samples into a transform graph and the finished graph's output back
 * out. A graph starts at imaPlanarSource, which wraps the caller's memory as its source, and ends
 * in imaRenderPlanar, which checks the last transform, renders it into a separate buffer and only
 * then writes to the destination. Both ends refuse missing or empty buffers with ImaError 13, so a
 * refused call or a throwing render leaves the destination untouched.
 */
#include "imaPlanarSamples.h"

#include <cstring>

#include "DroskError.h"
#include "ImaColorSpaceFamily.h"
#include "ImaError.h"
#include "ImaMemorySourceOperation.h"
#include "ImaRenderContext.h"
#include "imaRenderToBuffer.h"

namespace ima_planar_samples {

constexpr const char *kImaPlanarSamplesFile = "imaPlanarSamples";

// The caller's buffers come from outside the library: refused before any
// graph reads or writes through them.
void requireBuffer(const void *samples, std::int32_t width, std::int32_t height, std::int32_t bands,
                   std::int32_t line) {
  if (samples == nullptr || width <= 0 || height <= 0 || bands <= 0)
    throw ImaError(13, "No samples or an empty image given to the exported interface", kImaPlanarSamplesFile, line);
}

}  // namespace ima_planar_samples

DroskSmartPtr<ImaTransform> imaPlanarSource(void *samples, const ImaDataType &type, std::int32_t width,
                                            std::int32_t height, std::int32_t bands,
                                            const ConstDroskSmartPtr<ImaColorSpace> &colorSpace) {
  ima_planar_samples::requireBuffer(samples, width, height, bands, __LINE__);
  return DroskSmartPtr<ImaTransform>(new ImaMemorySourceOperation(static_cast<std::uint8_t *>(samples), type, width,
                                                                  height, bands, BandInterleaved, colorSpace, false));
}

ConstDroskSmartPtr<ImaColorSpace> imaSelectedColorSpace(std::int32_t selector) {
  // Both spaces span 0 to 4095, the 12-bit range, although the samples are stored in 16 bits.
  if (selector == 0 || selector == 4) return ConstDroskSmartPtr<ImaColorSpace>(new ImaROMMColorSpace(0, 4095));
  return ConstDroskSmartPtr<ImaColorSpace>(new ImaRPDColorSpace(0, 4095));
}

void imaRequireGoodStatus(ImaTransform &transform) {
  // The status is asked for only after set-up, so that a fault found while setting up is thrown
  // here and not met later in the render.
  transform.ensureSetUp();
  if (transform.isStatusGood()) return;
  DroskError status;
  throw transform.getStatusError(status);
}

void imaRenderPlanar(const DroskSmartPtr<ImaTransform> &transform, const ImaDataType &type, std::int32_t width,
                     std::int32_t height, std::int32_t bands, void *destination) {
  ima_planar_samples::requireBuffer(destination, width, height, bands, __LINE__);
  imaRequireGoodStatus(*transform);
  // Rendered into a buffer of its own: the destination may be the memory
  // the graph's source still reads.
  const DroskSmartPtr<ImaRectBuffer> planes(new ImaRectBuffer(width, height, bands, BandInterleaved, type));
  planes->allocate();
  DroskSmartPtr<ImaRectBuffer> result;
  imaRenderToBuffer(result, transform, planes, 0, 0, 0, DroskSmartPtr<ImaRenderContext>(new ImaRenderContext()));
  const ImaDataOrg &org = *result->getDataOrg();
  const auto size = static_cast<std::size_t>(type.getSize());
  auto *out = static_cast<std::uint8_t *>(destination);
  // Samples go out packed, plane by plane, whatever padding the rendered rows have. The step
  // between pixels is the difference of two byte offsets: with 16-bit samples in separate planes
  // it is 2, so x = 3 is read 6 bytes into the row.
  for (std::int32_t b = 0; b < bands; ++b)
    for (std::int32_t y = 0; y < height; ++y) {
      const std::uint8_t *row = result->data() + org.getByteOffset(0, y, b);
      for (std::int32_t x = 0; x < width; ++x, out += size)
        std::memcpy(out, row + static_cast<std::ptrdiff_t>(x) * (org.getByteOffset(1, 0, b) - org.getByteOffset(0, 0, b)), size);
    }
}
