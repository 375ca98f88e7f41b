// CITRAS local tone application.
//
// The heavy work happens on a grid of block means (one value per 8 x 8 pixels):
// a wide Gaussian blur of the grid and a weight per block from the gradient of
// the blurred grid. Both are enlarged back to full size by linear
// interpolation between block centres; each pixel's neutral is drawn towards
// the blurred neutral by its weight, and the tone curve's shift at that value
// is the pixel's correction.
#include "citras.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "failure.h"

namespace korvel {
namespace {

// Index outside 0..n-1 mirrored without repeating the edge sample
// (period 2n - 2): -1 -> 1, n -> n - 2. A line of one sample is constant.
std::size_t reflect(std::ptrdiff_t i, std::size_t n) {
  if (n <= 1) return 0;
  const auto period = static_cast<std::ptrdiff_t>(2 * n - 2);
  i %= period;
  if (i < 0) i += period;
  if (i >= static_cast<std::ptrdiff_t>(n)) i = period - i;
  return static_cast<std::size_t>(i);
}

std::size_t effective_block(const CitrasParams &params) {
  return static_cast<std::size_t>(std::max<std::uint64_t>(params.blockSize, 1));
}

// Rounded mean of each block; samples beyond the right or bottom edge are
// read at mirrored positions.
std::vector<std::int32_t> block_means(const std::int16_t *neutral, std::size_t columns,
                                      std::size_t rows, std::size_t block, std::size_t grid_columns,
                                      std::size_t grid_rows) {
  const auto area = static_cast<std::int64_t>(block * block);
  const std::int64_t half = area / 2;
  std::vector<std::int32_t> means(grid_columns * grid_rows);
  for (std::size_t i = 0; i < grid_rows; ++i) {
    for (std::size_t j = 0; j < grid_columns; ++j) {
      std::int64_t sum = 0;
      for (std::size_t dy = 0; dy < block; ++dy) {
        const std::size_t y = reflect(static_cast<std::ptrdiff_t>(i * block + dy), rows);
        const std::int16_t *line = neutral + y * columns;
        for (std::size_t dx = 0; dx < block; ++dx)
          sum += line[reflect(static_cast<std::ptrdiff_t>(j * block + dx), columns)];
      }
      const std::int64_t mean = sum >= 0 ? (sum + half) / area : (sum - half) / area;
      means[i * grid_columns + j] = static_cast<std::int16_t>(mean);
    }
  }
  return means;
}

std::vector<double> gaussian_kernel(double sigma) {
  const auto radius = static_cast<std::ptrdiff_t>(std::max(std::trunc(3.0 * sigma), 0.0));
  std::vector<double> weights;
  double sum = 0.0;
  for (std::ptrdiff_t k = -radius; k <= radius; ++k) {
    const double kk = static_cast<double>(k);
    weights.push_back(std::exp(-(kk * kk) / (2.0 * sigma * sigma)));
    sum += weights.back();
  }
  for (double &w : weights) w /= sum;
  return weights;
}

// One direction of the separable blur over a line of n values spaced `stride`
// apart; a line of one value is only scaled by the kernel's sum.
template <typename In>
void blur_line(const In *in, double *out, std::size_t n, std::size_t stride,
               const std::vector<double> &kernel, double kernel_sum) {
  const auto radius = static_cast<std::ptrdiff_t>(kernel.size() / 2);
  for (std::size_t p = 0; p < n; ++p) {
    if (n == 1) {
      out[0] = static_cast<double>(in[0]) * kernel_sum;
      continue;
    }
    double acc = 0.0;
    for (std::size_t t = 0; t < kernel.size(); ++t) {
      const std::size_t q =
          reflect(static_cast<std::ptrdiff_t>(p) + static_cast<std::ptrdiff_t>(t) - radius, n);
      acc += kernel[t] * static_cast<double>(in[q * stride]);
    }
    out[p * stride] = acc;
  }
}

std::vector<std::int32_t> blur_grid(const std::vector<std::int32_t> &grid, std::size_t grid_columns,
                                    std::size_t grid_rows, double sigma) {
  const std::vector<double> kernel = gaussian_kernel(sigma);
  double kernel_sum = 0.0;
  for (double w : kernel) kernel_sum += w;

  std::vector<double> horizontal(grid.size());
  for (std::size_t i = 0; i < grid_rows; ++i)
    blur_line(grid.data() + i * grid_columns, horizontal.data() + i * grid_columns, grid_columns, 1,
              kernel, kernel_sum);
  std::vector<double> vertical(grid.size());
  for (std::size_t j = 0; j < grid_columns; ++j)
    blur_line(horizontal.data() + j, vertical.data() + j, grid_rows, grid_columns, kernel,
              kernel_sum);

  std::vector<std::int32_t> blurred(grid.size());
  for (std::size_t k = 0; k < grid.size(); ++k)
    blurred[k] = static_cast<std::int32_t>(std::clamp(std::round(vertical[k]), -32768.0, 32767.0));
  return blurred;
}

}  // namespace

std::vector<std::int32_t> citras_block_weights(const CitrasParams &params,
                                               std::span<const std::int32_t> blurred,
                                               std::size_t grid_columns, std::size_t grid_rows) {
  KORVEL_CHECK(blurred.size() == grid_columns * grid_rows);
  std::vector<std::int32_t> weights(blurred.size(), params.minAvoidance);
  if (grid_rows < 2 || grid_columns < 2) return weights;
  const std::vector<std::uint8_t> table = citras_weight_table(params);
  const auto largest = static_cast<std::int64_t>(table.size() - 1);
  for (std::size_t i = 0; i + 1 < grid_rows; ++i) {
    for (std::size_t j = 0; j + 1 < grid_columns; ++j) {
      const std::int64_t here = blurred[i * grid_columns + j];
      const std::int64_t dx = here - blurred[i * grid_columns + j + 1];
      const std::int64_t dy = here - blurred[(i + 1) * grid_columns + j];
      weights[i * grid_columns + j] = table[static_cast<std::size_t>(std::min(dx * dx + dy * dy, largest))];
    }
  }
  return weights;
}

namespace {

// Output p of a line enlarged by `factor`: linear between the block centres of
// x[k] and x[k+1], extrapolated over the outer half blocks, rounded by adding
// one half before the division (which truncates toward zero).
std::int32_t upsample_at(const std::int32_t *x, std::size_t stride, std::size_t n,
                         std::size_t factor, std::size_t p) {
  if (n == 0) return 0;
  if (n == 1) return x[0];
  const auto f = static_cast<std::int64_t>(factor);
  const std::int64_t shifted = static_cast<std::int64_t>(p) - f / 2;
  std::int64_t k = shifted >= 0 ? shifted / f : -((-shifted + f - 1) / f);
  k = std::clamp<std::int64_t>(k, 0, static_cast<std::int64_t>(n) - 2);
  const std::int64_t a = x[static_cast<std::size_t>(k) * stride];
  const std::int64_t b = x[static_cast<std::size_t>(k + 1) * stride];
  const std::int64_t numerator =
      f + 2 * f * a + (2 * static_cast<std::int64_t>(p) - 2 * k * f - (f - 1)) * (b - a);
  return static_cast<std::int32_t>(numerator / (2 * f));
}

// Every grid row enlarged to grid_columns x block values.
std::vector<std::int32_t> upsample_rows(const std::vector<std::int32_t> &grid,
                                        std::size_t grid_columns, std::size_t grid_rows,
                                        std::size_t block) {
  const std::size_t width = grid_columns * block;
  std::vector<std::int32_t> wide(width * grid_rows);
  for (std::size_t i = 0; i < grid_rows; ++i)
    citras_upsample_line(std::span<const std::int32_t>(grid.data() + i * grid_columns, grid_columns),
                         block, std::span<std::int32_t>(wide.data() + i * width, width));
  return wide;
}

}  // namespace

std::vector<std::int32_t> citras_block_means(const std::int16_t *neutral, std::size_t columns,
                                             std::size_t rows, std::size_t block) {
  block = std::max<std::size_t>(block, 1);
  return block_means(neutral, columns, rows, block, (columns + block - 1) / block,
                     (rows + block - 1) / block);
}

void citras_upsample_line(std::span<const std::int32_t> line, std::size_t factor,
                          std::span<std::int32_t> out) {
  KORVEL_CHECK(out.size() == line.size() * factor);
  for (std::size_t p = 0; p < out.size(); ++p)
    out[p] = upsample_at(line.data(), 1, line.size(), factor, p);
}

std::vector<std::int32_t> citras_upsample(std::span<const std::int32_t> grid,
                                          std::size_t grid_columns, std::size_t grid_rows,
                                          std::size_t block_size) {
  KORVEL_CHECK(grid.size() == grid_columns * grid_rows);
  const std::vector<std::int32_t> wide =
      upsample_rows(std::vector<std::int32_t>(grid.begin(), grid.end()), grid_columns, grid_rows,
                    block_size);
  const std::size_t width = grid_columns * block_size;
  const std::size_t height = grid_rows * block_size;
  std::vector<std::int32_t> out(width * height);
  for (std::size_t y = 0; y < height; ++y)
    for (std::size_t x = 0; x < width; ++x)
      out[y * width + x] = upsample_at(wide.data() + x, width, grid_rows, block_size, y);
  return out;
}

namespace {

// The squared gradients below which a block takes full weight and above
// which it keeps minAvoidance: given, or derived from sigma.
struct GradientThresholds {
  std::int32_t low = 0;
  std::int32_t high = 1;
};

GradientThresholds gradient_thresholds(const CitrasParams &params) {
  const std::int32_t largest = std::max(params.maxGradient, 0);
  std::int32_t high;
  if (params.highGradientThreshold >= 0) {
    high = params.highGradientThreshold;
  } else {
    high = static_cast<std::int32_t>(8057.2168125 / (params.sigma * params.sigma));
  }
  high = std::min(std::max(high, 1), std::max(largest, 1));
  std::int32_t low = params.lowGradientThreshold >= 0
                         ? params.lowGradientThreshold
                         : static_cast<std::int32_t>(high * 0.1273 - 18.0);
  return {std::max(low, 0), high};
}

}  // namespace

CitrasParams citras_params_for_shrink(std::uint64_t shrink) {
  CitrasParams params;
  if (shrink <= 1) return params;
  const GradientThresholds full = gradient_thresholds(params);
  params.lowGradientThreshold = full.low;
  params.highGradientThreshold = full.high;
  const std::uint64_t full_block = effective_block(params);
  std::uint64_t block = full_block / shrink;
  block = block >= 2 ? block & ~std::uint64_t{1} : 1;
  params.sigma *= static_cast<double>(full_block) / static_cast<double>(block * shrink);
  params.blockSize = block;
  return params;
}

std::vector<std::uint8_t> citras_weight_table(const CitrasParams &params) {
  const std::int32_t largest = std::max(params.maxGradient, 0);
  const auto [low, high] = gradient_thresholds(params);

  const double half = (100 - params.minAvoidance) * 0.5;
  std::vector<std::uint8_t> table(static_cast<std::size_t>(largest) + 1, params.minAvoidance);
  for (std::int32_t i = 0; i <= largest; ++i) {
    if (i <= low) {
      table[static_cast<std::size_t>(i)] = 100;
    } else if (i < high) {
      const double angle = std::numbers::pi * (i - low) / (high - low);
      table[static_cast<std::size_t>(i)] =
          static_cast<std::uint8_t>(std::cos(angle) * half + half + params.minAvoidance + 0.5);
    }
  }
  return table;
}

std::vector<std::int16_t> run_citras(const CitrasParams &params, const std::int16_t *neutral,
                                     std::size_t length, std::size_t columns, std::size_t rows,
                                     std::span<const std::uint16_t> curve) {
  KORVEL_CHECK(length == columns * rows);
  KORVEL_CHECK(curve.size() >= 4096);
  if (columns == 0 || rows == 0) return {};

  const std::size_t block = effective_block(params);
  const std::size_t grid_columns = (columns + block - 1) / block;
  const std::size_t grid_rows = (rows + block - 1) / block;

  const std::vector<std::int32_t> means =
      block_means(neutral, columns, rows, block, grid_columns, grid_rows);
  const std::vector<std::int32_t> blurred = blur_grid(means, grid_columns, grid_rows, params.sigma);
  const std::vector<std::int32_t> weights = citras_block_weights(params, blurred, grid_columns, grid_rows);

  // Rows are enlarged once; each pixel row then interpolates down its columns
  // on the fly, which is the same arithmetic as enlarging the whole grid.
  const std::vector<std::int32_t> wide_blur = upsample_rows(blurred, grid_columns, grid_rows, block);
  const std::vector<std::int32_t> wide_weight = upsample_rows(weights, grid_columns, grid_rows, block);
  const std::size_t width = grid_columns * block;

  std::vector<std::int16_t> corrections(length);
  for (std::size_t y = 0; y < rows; ++y) {
    const std::int16_t *in = neutral + y * columns;
    std::int16_t *out = corrections.data() + y * columns;
    for (std::size_t x = 0; x < columns; ++x) {
      const std::int64_t v = in[x];
      const std::int64_t u = upsample_at(wide_blur.data() + x, width, grid_rows, block, y);
      const std::int64_t w = upsample_at(wide_weight.data() + x, width, grid_rows, block, y);
      std::int64_t a = v - (w * (v - u) + 50) / 100;
      a = std::clamp<std::int64_t>(a, 0, 4095);
      out[x] = static_cast<std::int16_t>(curve[static_cast<std::size_t>(a)] - a);
    }
  }
  return corrections;
}

}  // namespace korvel
