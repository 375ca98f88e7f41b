/*
 * Builds the copy row by row, the mirror index choosing the source row, so the corners come out
 * mirrored in both directions.
 */
#include "deblockPlane.h"

std::unique_ptr<std::uint8_t[]> deblockMirror(const DeblockPlane &plane, std::int32_t k, std::size_t spare) {
  const std::int32_t width = plane.width + 2 * k, height = plane.height + 2 * k;
  std::unique_ptr<std::uint8_t[]> out =
      deblockAllocate<std::uint8_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) + spare);
  if (!out) return out;
  for (std::int32_t y = 0; y < height; ++y) {
    const std::uint8_t *source = plane.row(deblockMirrorIndex(y - k, plane.height));
    std::uint8_t *target = out.get() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    // With k = 5, target columns 0 to 4 read source columns 5 to 1, and column 5 starts the plain
    // copy at source column 0.
    for (std::int32_t x = 0; x < k; ++x) target[x] = source[deblockMirrorIndex(x - k, plane.width)];
    for (std::int32_t x = 0; x < plane.width; ++x) target[k + x] = source[x];
    for (std::int32_t x = plane.width + k; x < width; ++x) target[x] = source[deblockMirrorIndex(x - k, plane.width)];
  }
  return out;
}
