#include <cstddef>

#include "deblockStages.h"

namespace deblock_smooth_stages {

constexpr std::int32_t kMirror = 5;

// Every pixel whose map entry is not 0 takes the byte `value` gives for the
// window around it in a mirrored copy of the plane; a value of 0 is not
// written. Reading only the copy, no pixel sees another's new value.
template <class Value>
bool smoothSelected(const DeblockPlane &plane, const std::uint8_t *map, Value value) {
  const std::unique_ptr<std::uint8_t[]> mirrored = deblockMirror(plane, kMirror);
  if (!mirrored) return false;
  const std::ptrdiff_t stride = plane.width + 2 * kMirror;
  for (std::int32_t y = 0; y < plane.height; ++y) {
    const std::uint8_t *entries = map + static_cast<std::size_t>(y) * plane.width;
    const std::uint8_t *centres = mirrored.get() + (y + kMirror) * stride + kMirror;
    std::uint8_t *row = plane.row(y);
    for (std::int32_t x = 0; x < plane.width; ++x) {
      if (entries[x] == 0) continue;
      const std::uint8_t v = value(entries[x], centres + x, stride);
      if (v != 0) row[x] = v;
    }
  }
  return true;
}

}  // namespace deblock_smooth_stages

bool deblockLowDetailStage(const DeblockPlane &plane, const DeblockContext &c, const std::uint8_t *lowDetail) {
  return deblock_smooth_stages::smoothSelected(
      plane, lowDetail, [&c](std::uint8_t, const std::uint8_t *centre, std::ptrdiff_t stride) {
        return deblockToByte(deblockWindowSum(centre, stride, c.gauss11));
      });
}

bool deblockEdgeStage(const DeblockPlane &plane, const DeblockContext &c, const std::uint8_t *directions) {
  const double(*const kernels[])[5][5] = {nullptr, &c.dirVertical, &c.dirHorizontal, &c.dirDiagonal,
                                          &c.dirAntiDiagonal};
  return deblock_smooth_stages::smoothSelected(
      plane, directions, [&kernels](std::uint8_t direction, const std::uint8_t *centre, std::ptrdiff_t stride) {
        return deblockToByte(deblockWindowSum(centre, stride, *kernels[direction]));
      });
}
