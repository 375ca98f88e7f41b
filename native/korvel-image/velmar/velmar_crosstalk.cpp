/*
 * Fits a slope k and a clear level b to a reduced red and infrared plane, both taken to the log-16
 * scale. The slope compares how red and infrared vary inside 8 × 8 blocks, so differences in level
 * between blocks do not enter it; the level comes from means over the bright samples and needs the
 * slope first. Blocks are measured in parallel into their own slots and summed afterwards in a
 * fixed order, so the thread split does not change the result.
 */
#include "velmar_crosstalk.h"

#include <array>
#include <cmath>
#include <vector>

#include "failure.h"
#include "pairwise.h"
#include "velmar_planes.h"

namespace korvel {

namespace {

// The planes are already reduced 4 × 4, so a block covers 32 × 32 image pixels.
constexpr std::size_t kBlock = 8;
constexpr std::array<std::array<std::size_t, 2>, 4> kQuadrants{{{0, 0}, {0, 4}, {4, 0}, {4, 4}}};

Plane log16_plane(ArrayView2<const float> plane) {
  Plane out(plane.rows, plane.columns);
  auto o = out.view();
  parallel_rows(plane.rows, [&](std::size_t y) {
    for (std::size_t x = 0; x < plane.columns; ++x) o.at(y, x) = to_log16(plane.at(y, x));
  });
  return out;
}

// Rows of `count` values from (row0, column0), each row a pairwise sum, the
// row sums added one after another from 0.
float sum_of_row_sums(ArrayView2<const float> plane, std::size_t row0, std::size_t column0,
                      std::size_t count) {
  // The row buffer limits count to kBlock, and the caller must keep the square inside the plane.
  float sum = 0.0f;
  float row[kBlock];
  for (std::size_t r = 0; r < count; ++r) {
    for (std::size_t c = 0; c < count; ++c) row[c] = plane.at(row0 + r, column0 + c);
    sum += pairwise_sum32(row, count);
  }
  return sum;
}

// What one block offers the slope: per quadrant its ratio and weight, when
// the quadrant is usable.
struct BlockRatios {
  bool usable[4] = {false, false, false, false};
  float ratio[4] = {0, 0, 0, 0};
  float weight[4] = {0, 0, 0, 0};
};

BlockRatios block_ratios(ArrayView2<const float> lr, ArrayView2<const float> li,
                         ArrayView2<const float> id, std::size_t row0, std::size_t column0) {
  BlockRatios out;
  // One dim sample rules out the whole block, since its quadrants are compared with the block's
  // mean. The negated test also rejects NaN.
  bool bright = true;
  for (std::size_t r = 0; r < kBlock; ++r)
    for (std::size_t c = 0; c < kBlock; ++c)
      if (!(id.at(row0 + r, column0 + c) > kBrightInfrared)) bright = false;
  const float mean_red = sum_of_row_sums(lr, row0, column0, kBlock) * 0.015625f;
  const float mean_infrared = sum_of_row_sums(li, row0, column0, kBlock) * 0.015625f;
  const float infrared_sum = sum_of_row_sums(id, row0, column0, kBlock);
  for (std::size_t q = 0; q < kQuadrants.size(); ++q) {
    const std::size_t r0 = row0 + kQuadrants[q][0], c0 = column0 + kQuadrants[q][1];
    const float d_red = sum_of_row_sums(lr, r0, c0, 4) * 0.0625f - mean_red;
    const float d_infrared = sum_of_row_sums(li, r0, c0, 4) * 0.0625f - mean_infrared;
    // A quadrant 400 units above the block's mean in red and 40 in infrared gives 0.1. A flat red
    // quadrant divides by zero, and the finite test below drops it.
    const float s = d_infrared / d_red;
    if (bright && std::isfinite(s) && std::fabs(s) <= 0.2f) {
      out.usable[q] = true;
      out.ratio[q] = s;
      // Ratio times weight is d_red × d_infrared × sum², so the weighted mean is a least-squares
      // slope through zero in which strong red changes and bright blocks count most.
      out.weight[q] = ((d_red * d_red) * infrared_sum) * infrared_sum;
    }
  }
  return out;
}

// The slope k: a weighted mean of the quadrants' ratios over clean bright
// blocks, quadrant by quadrant in block order.
double crosstalk_slope(ArrayView2<const float> lr, ArrayView2<const float> li,
                       ArrayView2<const float> id) {
  if (id.rows < kBlock || id.columns < kBlock) return 0.0;
  // Incomplete blocks at the right and bottom are left out: 20 columns make 2 blocks and the last
  // 4 columns are unused.
  const std::size_t block_rows = id.rows / kBlock, block_columns = id.columns / kBlock;
  std::vector<BlockRatios> blocks(block_rows * block_columns);
  parallel_rows(block_rows, [&](std::size_t by) {
    for (std::size_t bx = 0; bx < block_columns; ++bx)
      blocks[by * block_columns + bx] = block_ratios(lr, li, id, by * kBlock, bx * kBlock);
  });
  double weighted = 0.0, total = 0.0;
  for (std::size_t q = 0; q < kQuadrants.size(); ++q) {
    std::vector<double> ratio_weights, weights;
    for (const BlockRatios &block : blocks) {
      if (!block.usable[q]) continue;
      const double w = block.weight[q];
      ratio_weights.push_back(block.ratio[q] * w);
      weights.push_back(w);
    }
    weighted += pairwise_sum64(ratio_weights.data(), ratio_weights.size());
    total += pairwise_sum64(weights.data(), weights.size());
  }
  // With no usable quadrant the slope is 0, and the infrared is then corrected for no red at all.
  return total > 0.0 ? weighted / total : 0.0;
}

}  // namespace

std::optional<CrosstalkFit> estimate_ir_crosstalk(ArrayView2<const float> red,
                                                  ArrayView2<const float> infrared) {
  KORVEL_CHECK(red.rows == infrared.rows && red.columns == infrared.columns);
  const Plane lr = log16_plane(red);
  const Plane li = log16_plane(infrared);

  // Level: brightness-weighted means over the trusted samples, in row order.
  std::vector<double> w, wr, wi;
  for (std::size_t y = 0; y < infrared.rows; ++y)
    for (std::size_t x = 0; x < infrared.columns; ++x) {
      const float v = infrared.at(y, x);
      if (!(v > kBrightInfrared)) continue;
      // Squaring makes a sample of 60000 count 36 times as much as one of 10000, which pulls the
      // level towards clear film.
      const double weight = static_cast<double>(v) * static_cast<double>(v);
      w.push_back(weight);
      wr.push_back(weight * lr.view().at(y, x));
      wi.push_back(weight * li.view().at(y, x));
    }
  if (w.empty()) return std::nullopt;
  const double sw = pairwise_sum64(w.data(), w.size());
  const double swr = pairwise_sum64(wr.data(), wr.size());
  const double swi = pairwise_sum64(wi.data(), wi.size());

  const double k = crosstalk_slope(lr.view(), li.view(), infrared);
  // The same formula as the per-pixel correction, before its shift: means of 65000 in infrared and
  // 60000 in red with k = 0.1 give 59000 / 0.9 = 65555.6.
  const double b = (swi / sw - k * (swr / sw)) / (1.0 - k);
  return CrosstalkFit{k, b};
}

}  // namespace korvel
