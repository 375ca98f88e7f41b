#include <cstddef>

#include "deblock.h"
#include "deblockPlane.h"

namespace deblock_un_reorg {

// The half-size sample (u, v) fills (2u, 2v) to (2u + 1, 2v + 1). Going
// backwards from the last sample, every sample is read before its place is
// written over.
void replicate(const DeblockPlane &plane) {
  for (std::int32_t v = plane.height / 2 - 1; v >= 0; --v) {
    const std::uint8_t *source = plane.row(v);
    std::uint8_t *top = plane.row(2 * v), *bottom = plane.row(2 * v + 1);
    for (std::int32_t u = plane.width / 2 - 1; u >= 0; --u) {
      const std::uint8_t s = source[u];
      bottom[2 * u] = s;
      bottom[2 * u + 1] = s;
      top[2 * u] = s;
      top[2 * u + 1] = s;
    }
  }
}

std::uint8_t clamp(std::int32_t value) {
  return static_cast<std::uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

}  // namespace deblock_un_reorg

std::int32_t deblockUnReorg(std::uint8_t *rgb, DeblockContext *c) {
  using deblock_un_reorg::clamp;
  // An image left as it was by deblockReorg.
  if (c->planes == nullptr) return 0;
  if (rgb == nullptr) return -1;
  const std::size_t planeSize = static_cast<std::size_t>(c->paddedWidth) * static_cast<std::size_t>(c->paddedHeight);
  DeblockPlane planes[3];
  for (std::int32_t p = 0; p < 3; ++p)
    planes[p] = {c->planes + p * planeSize, c->paddedWidth, c->paddedHeight, c->paddedWidth};
  if (c->chromaMode != 4) {
    deblock_un_reorg::replicate(planes[1]);
    deblock_un_reorg::replicate(planes[2]);
  }
  for (std::int32_t y = 0; y < c->height; ++y) {
    std::uint8_t *pixel = rgb + static_cast<std::size_t>(y) * static_cast<std::size_t>(3 * c->width);
    const std::uint8_t *luma = planes[0].row(y), *cbRow = planes[1].row(y), *crRow = planes[2].row(y);
    for (std::int32_t x = 0; x < c->width; ++x, pixel += 3) {
      const std::int32_t l = luma[x], cb = cbRow[x], cr = crRow[x];
      pixel[0] = clamp(l + ((91881 * cr - 11728000) >> 16));
      pixel[1] = clamp(l + ((2919680 - 22554 * cb + 5990656 - 46802 * cr) >> 16));
      pixel[2] = clamp(l + ((116130 * cb - 14831872) >> 16));
    }
  }
  return 0;
}
