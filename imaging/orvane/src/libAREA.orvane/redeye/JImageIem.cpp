// Conversions between the red-eye engine's 16-bit images and the plane
// toolkit's images.
#include <algorithm>
#include <new>
#include <vector>

#include "IemTImage.h"
#include "JImage.h"

template <>
IemTImage<short> JImage<std::int16_t>::asIemImage() const {
  // An unusable image gives an empty toolkit image, and so does an exception below, so callers
  // never see a throw.
  if (!isUsable()) return IemTImage<short>();
  try {
    std::vector<short *> blocks(static_cast<std::size_t>(planes));
    // These point into this image's own block, so the result must not be used after this image is
    // released.
    for (std::int32_t p = 1; p <= planes; ++p) blocks[p - 1] = plane(p);
    return IemTImage<short>(planes, height, width, blocks.data(), false);
  } catch (...) {
    return IemTImage<short>();
  }
}

namespace JImageIemFile {
JImage16 *copyOf(const IemTImage<short> &image, std::int32_t maxValue) {
  // Declared outside the try so that the handler can free a half-filled image when a toolkit call
  // throws.
  JImage16 *out = nullptr;
  try {
    const std::int32_t planes = image.getNumPlanes(), rows = image.getRows(), cols = image.getCols();
    out = JImage16::create(nullptr, cols, rows, planes, maxValue);
    if (out == nullptr) return nullptr;
    for (std::int32_t p = 1; p <= planes; ++p) {
      const IemTPlane<short> &plane = image.getTPlane(p - 1);
      // The toolkit counts planes and rows from 0, this image from 1. Samples are copied
      // unchanged, without clamping to maxValue.
      for (std::int32_t y = 1; y <= rows; ++y) std::copy(plane.getRow(y - 1), plane.getRow(y - 1) + cols, out->row(y, p));
    }
    return out;
  } catch (...) {
    delete out;
    return nullptr;
  }
}
}  // namespace JImageIemFile

template <>
JImage16 *JImage<std::int16_t>::fromIemImage(const IemTImage<short> &image, std::int32_t maxValue) {
  // The body is tested first, so getNumPlanes is not reached for an image without one.
  if (image.getBody() == nullptr || image.getNumPlanes() != 1) return nullptr;
  return JImageIemFile::copyOf(image, maxValue);
}

template <>
JImage16 *JImage<std::int16_t>::fromIemImageDebug(const IemTImage<short> &image) {
  if (image.getBody() == nullptr) return nullptr;
  return JImageIemFile::copyOf(image, 3000);
}
