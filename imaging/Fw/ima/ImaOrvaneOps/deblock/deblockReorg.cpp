#include <cstddef>
#include <new>

#include "deblock.h"
#include "deblockPlane.h"

namespace deblock_reorg {

// The smallest side whose padding to a multiple of 8 and whose stage
// mirrors (5 samples on a chroma plane of half the padded side) stay
// inside the plane.
constexpr std::int32_t kSmallestSide = 9;

std::int32_t paddedSide(std::int32_t side) { return (side + 7) / 8 * 8; }

// Columns width + k take column width - 2 - k, then rows height + k take
// row height - 2 - k, so the corners are mirrored both ways.
void extend(const DeblockPlane &plane, std::int32_t width, std::int32_t height) {
  for (std::int32_t y = 0; y < height; ++y) {
    std::uint8_t *row = plane.row(y);
    for (std::int32_t x = width; x < plane.width; ++x) row[x] = row[2 * (width - 1) - x];
  }
  for (std::int32_t y = height; y < plane.height; ++y) {
    const std::uint8_t *source = plane.row(2 * (height - 1) - y);
    std::uint8_t *row = plane.row(y);
    for (std::int32_t x = 0; x < plane.width; ++x) row[x] = source[x];
  }
}

// Sample (u, v) of the half-size plane is sample (2u + 1, 2v + 1) of the
// full one, kept in the top-left corner with the same stride. Going in
// row order, every sample is read before anything is written over it.
void subsample(const DeblockPlane &plane) {
  for (std::int32_t v = 0; v < plane.height / 2; ++v) {
    std::uint8_t *target = plane.row(v);
    const std::uint8_t *source = plane.row(2 * v + 1);
    for (std::int32_t u = 0; u < plane.width / 2; ++u) target[u] = source[2 * u + 1];
  }
}

}  // namespace deblock_reorg

std::int32_t deblockReorg(const std::uint8_t *rgb, std::int32_t width, std::int32_t height, DeblockContext *c) {
  using deblock_reorg::extend;
  using deblock_reorg::kSmallestSide;
  using deblock_reorg::paddedSide;
  using deblock_reorg::subsample;
  c->width = width;
  c->height = height;
  if (width < kSmallestSide || height < kSmallestSide) return 0;
  if (rgb == nullptr) return -1;
  c->paddedWidth = paddedSide(width);
  c->paddedHeight = paddedSide(height);
  c->blocksAcross = c->paddedWidth / 8;
  c->blocksDown = c->paddedHeight / 8;
  // Three planes must fit this build's address space.
  const unsigned long long planeSize =
      static_cast<unsigned long long>(c->paddedWidth) * static_cast<unsigned long long>(c->paddedHeight);
  if (planeSize > static_cast<std::size_t>(-1) / 3) return -1;
  delete[] c->planes;
  c->planes = new (std::nothrow) std::uint8_t[static_cast<std::size_t>(3 * planeSize)];
  if (c->planes == nullptr) return -1;

  DeblockPlane planes[3];
  for (std::int32_t p = 0; p < 3; ++p)
    planes[p] = {c->planes + static_cast<std::size_t>(p * planeSize), c->paddedWidth, c->paddedHeight, c->paddedWidth};
  for (std::int32_t y = 0; y < height; ++y) {
    const std::uint8_t *pixel = rgb + static_cast<std::size_t>(y) * static_cast<std::size_t>(3 * width);
    std::uint8_t *luma = planes[0].row(y), *cb = planes[1].row(y), *cr = planes[2].row(y);
    for (std::int32_t x = 0; x < width; ++x, pixel += 3) {
      const std::int32_t r = pixel[0], g = pixel[1], b = pixel[2];
      luma[x] = static_cast<std::uint8_t>((19595 * r + 38470 * g + 7471 * b + 32768) >> 16);
      cb[x] = static_cast<std::uint8_t>((-11059 * r - 21709 * g + 32768 * b + 8421375) >> 16);
      cr[x] = static_cast<std::uint8_t>((32768 * r - 27439 * g - 5329 * b + 8421375) >> 16);
    }
  }
  for (const DeblockPlane &plane : planes) extend(plane, width, height);
  if (c->chromaMode != 4) {
    subsample(planes[1]);
    subsample(planes[2]);
  }
  return 0;
}
