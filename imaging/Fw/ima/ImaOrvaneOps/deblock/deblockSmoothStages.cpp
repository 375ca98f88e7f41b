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

// The gauss11 average of every selected pixel. A stretch of a row that
// holds selected pixels is smoothed as a whole, each weight added to every
// pixel of the stretch in turn: every pixel still sums its 121 products in
// kernel order, and the loops run over contiguous samples.
bool deblockLowDetailStage(const DeblockPlane &plane, const DeblockContext &c, const std::uint8_t *lowDetail) {
  using deblock_smooth_stages::kMirror;
  constexpr std::int32_t kStretch = 256;
  const std::unique_ptr<std::uint8_t[]> mirrored = deblockMirror(plane, kMirror, kStretch);
  if (!mirrored) return false;
  const std::ptrdiff_t stride = plane.width + 2 * kMirror;
  double sums[kStretch];
  for (std::int32_t y = 0; y < plane.height; ++y) {
    const std::uint8_t *entries = lowDetail + static_cast<std::size_t>(y) * plane.width;
    std::uint8_t *row = plane.row(y);
    for (std::int32_t x0 = 0; x0 < plane.width; x0 += kStretch) {
      const std::int32_t count = plane.width - x0 < kStretch ? plane.width - x0 : kStretch;
      bool any = false;
      for (std::int32_t x = 0; x < count && !any; ++x) any = entries[x0 + x] != 0;
      if (!any) continue;
      for (double &sum : sums) sum = 0.0;
      // The window's top-left sample for the stretch's first pixel.
      const std::uint8_t *corner = mirrored.get() + y * stride + x0;
      for (std::int32_t i = 0; i < 11; ++i)
        for (std::int32_t j = 0; j < 11; ++j) {
          const std::uint8_t *samples = corner + i * stride + j;
          const double weight = c.gauss11[i][j];
          for (std::int32_t x = 0; x < kStretch; ++x) sums[x] += static_cast<double>(samples[x]) * weight;
        }
      for (std::int32_t x = 0; x < count; ++x) {
        if (entries[x0 + x] == 0) continue;
        const std::uint8_t v = deblockToByte(sums[x]);
        if (v != 0) row[x0 + x] = v;
      }
    }
  }
  return true;
}

bool deblockEdgeStage(const DeblockPlane &plane, const DeblockContext &c, const std::uint8_t *directions) {
  const double(*const kernels[])[5][5] = {nullptr, &c.dirVertical, &c.dirHorizontal, &c.dirDiagonal,
                                          &c.dirAntiDiagonal};
  return deblock_smooth_stages::smoothSelected(
      plane, directions, [&kernels](std::uint8_t direction, const std::uint8_t *centre, std::ptrdiff_t stride) {
        return deblockToByte(deblockWindowSum(centre, stride, *kernels[direction]));
      });
}
