#include <cmath>
#include <cstddef>

#include "deblockStages.h"

namespace deblock_gradient_stage {

// Central differences halved inside the plane, plain one-sided differences
// at its borders.
double gradientX(const DeblockPlane &plane, std::int32_t x, std::int32_t y) {
  const std::uint8_t *row = plane.row(y);
  if (x == 0) return row[1] - row[0];
  if (x == plane.width - 1) return row[x] - row[x - 1];
  return (row[x + 1] - row[x - 1]) * 0.5;
}

double gradientY(const DeblockPlane &plane, std::int32_t x, std::int32_t y) {
  if (y == 0) return plane.row(1)[x] - plane.row(0)[x];
  if (y == plane.height - 1) return plane.row(y)[x] - plane.row(y - 1)[x];
  return (plane.row(y + 1)[x] - plane.row(y - 1)[x]) * 0.5;
}

// The gradient magnitudes of row y, mirrored by 4 columns on each side.
void magnitudeRow(const DeblockPlane &plane, std::int32_t y, double *out) {
  for (std::int32_t x = 0; x < plane.width; ++x) {
    const double gx = gradientX(plane, x, y), gy = gradientY(plane, x, y);
    out[x + 4] = std::sqrt(gx * gx + gy * gy);
  }
  for (std::int32_t k = 1; k <= 4; ++k) {
    out[4 - k] = out[4 + k];
    out[plane.width + 3 + k] = out[plane.width + 3 - k];
  }
}

std::uint8_t direction(const DeblockPlane &plane, std::int32_t x, std::int32_t y, std::int32_t threshold) {
  const double gx = gradientX(plane, x, y), gy = gradientY(plane, x, y);
  const double ax = std::fabs(gx), ay = std::fabs(gy);
  // Nearly equal gradients: the diagonal the two signs point along.
  if (threshold > std::fabs(ay - ax)) return (gy < 0) == (gx < 0) ? kDeblockDiagonal : kDeblockAntiDiagonal;
  return ay > ax ? kDeblockVertical : kDeblockHorizontal;
}

// Rows of magnitudes are made as the smoothing reaches them and kept in a
// ring of nine: the rows y - 4 to y + 4 that row y needs (mirrored rows
// fall inside that range too). A row is smoothed a stretch of pixels at a
// time, each weight added to every pixel of the stretch in turn: every
// pixel still sums its 81 products in kernel order, and the loops run over
// contiguous samples.
bool markLowDetail(const DeblockPlane &plane, const DeblockContext &c, std::uint8_t *lowDetail) {
  constexpr std::int32_t kStretch = 256;
  const std::int32_t width = plane.width, height = plane.height;
  // Room past the mirrored row for the last stretch's unused pixels.
  const std::size_t span = static_cast<std::size_t>(width) + 8 + kStretch;
  const std::unique_ptr<double[]> ring = deblockAllocate<double>(9 * span);
  if (!ring) return false;
  const auto rowOf = [&](std::int32_t y) { return ring.get() + static_cast<std::size_t>(y % 9) * span; };
  std::int32_t made = 0;
  double sums[kStretch];
  for (std::int32_t y = 0; y < height; ++y) {
    const std::int32_t last = y + 4 < height - 1 ? y + 4 : height - 1;
    for (; made <= last; ++made) magnitudeRow(plane, made, rowOf(made));
    const double *rows[9];
    for (std::int32_t dy = -4; dy <= 4; ++dy) rows[dy + 4] = rowOf(deblockMirrorIndex(y + dy, height));
    std::uint8_t *map = lowDetail + static_cast<std::size_t>(y) * width;
    for (std::int32_t x0 = 0; x0 < width; x0 += kStretch) {
      for (double &sum : sums) sum = 0.0;
      for (std::int32_t i = 0; i < 9; ++i)
        for (std::int32_t j = 0; j < 9; ++j) {
          const double *row = rows[i] + x0 + j;
          const double weight = c.gauss9[i][j];
          for (std::int32_t x = 0; x < kStretch; ++x) sums[x] += row[x] * weight;
        }
      const std::int32_t count = width - x0 < kStretch ? width - x0 : kStretch;
      for (std::int32_t x = 0; x < count; ++x) map[x0 + x] = sums[x] <= c.lowDetailThresh ? 1 : 0;
    }
  }
  return true;
}

// Pixels from 9 to side - 10 that are not low-detail themselves, with at
// least two low-detail pixels among columns x - 9 to x + 8 and rows y - 9
// to y + 8, counted with running column sums.
bool markEdges(const DeblockPlane &plane, const DeblockContext &c, const std::uint8_t *lowDetail,
               std::uint8_t *directions) {
  const std::int32_t width = plane.width, height = plane.height;
  if (width < 19 || height < 19) return true;
  const std::unique_ptr<std::int32_t[]> columns = deblockAllocate<std::int32_t>(static_cast<std::size_t>(width));
  if (!columns) return false;
  const auto mapRow = [&](std::int32_t y) { return lowDetail + static_cast<std::size_t>(y) * width; };
  for (std::int32_t y = 0; y < 18; ++y)
    for (std::int32_t x = 0; x < width; ++x) columns[x] += mapRow(y)[x];
  for (std::int32_t y = 9; y <= height - 10; ++y) {
    if (y > 9) {
      const std::uint8_t *leaving = mapRow(y - 10), *entering = mapRow(y + 8);
      for (std::int32_t x = 0; x < width; ++x) columns[x] += entering[x] - leaving[x];
    }
    std::int32_t count = 0;
    for (std::int32_t x = 0; x < 18; ++x) count += columns[x];
    const std::uint8_t *own = mapRow(y);
    std::uint8_t *marks = directions + static_cast<std::size_t>(y) * width;
    for (std::int32_t x = 9; x <= width - 10; ++x) {
      if (x > 9) count += columns[x + 8] - columns[x - 10];
      if (own[x] == 0 && count >= 2) marks[x] = direction(plane, x, y, c.gradDirThresh);
    }
  }
  return true;
}

}  // namespace deblock_gradient_stage

bool deblockGradientStage(const DeblockPlane &plane, const DeblockContext &c, std::uint8_t *lowDetail,
                          std::uint8_t *directions) {
  if (!deblock_gradient_stage::markLowDetail(plane, c, lowDetail)) return false;
  return directions == nullptr || deblock_gradient_stage::markEdges(plane, c, lowDetail, directions);
}
