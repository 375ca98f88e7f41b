// Pedestal filtering.
//
// The neutral plane is split into a Laplacian pyramid. Going back from coarse
// to fine, each level's detail is attenuated by a control plane that is 128
// (remove) where the local gradient is below the level's threshold and 0
// (keep) where it is well above it, so the rebuilt image, the pedestal, is
// smooth inside areas and sharp at edges. The tone curve then moves the
// pedestal; the texture (neutral minus pedestal) and the two colour
// differences of each pixel ride along unchanged.
//
// Everything after the Gaussian taps is integer arithmetic on 16-bit planes;
// every parallel task writes only its own rows, so the result never depends on
// the number of threads.
#include "pfd.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "failure.h"
#include "pixel_maps.h"

namespace korvel {
namespace {

constexpr std::int32_t kFullControl = 128;

// Index outside 0..n-1 mirrored with the edge sample repeated: -1 -> 0,
// n -> n-1 (period 2n).
std::size_t reflect_repeat(std::ptrdiff_t i, std::size_t n) {
  const auto period = static_cast<std::ptrdiff_t>(2 * n);
  i %= period;
  if (i < 0) i += period;
  if (i >= static_cast<std::ptrdiff_t>(n)) i = period - 1 - i;
  return static_cast<std::size_t>(i);
}

// Index outside 0..n-1 mirrored without repeating the edge: -1 -> 1,
// n -> n-2 (period 2n-2). A line of one sample is constant.
std::size_t reflect_mirror(std::ptrdiff_t i, std::size_t n) {
  if (n == 1) return 0;
  const auto period = static_cast<std::ptrdiff_t>(2 * n - 2);
  i %= period;
  if (i < 0) i += period;
  if (i >= static_cast<std::ptrdiff_t>(n)) i = period - i;
  return static_cast<std::size_t>(i);
}

std::int16_t wrap16(std::int32_t v) { return static_cast<std::int16_t>(v); }

std::int32_t clamp_sample(std::int32_t v, std::int32_t lo, std::int32_t hi) {
  return std::min(std::max(v, lo), hi);
}

// The source index pairs that the reduce averages along a line of n samples.
std::vector<std::array<std::size_t, 2>> reduce_pairs(std::size_t n) {
  const std::size_t a = (n + 1) / 2;
  if (n <= 1) return {{0, 0}, {0, 0}};
  if (n == 2) return {{0, 1}, {0, 1}};
  std::vector<std::array<std::size_t, 2>> pairs;
  pairs.reserve(a + 1);
  pairs.push_back({0, 1});
  for (std::size_t k = 1; k + 2 <= a; ++k) pairs.push_back({2 * k - 1, 2 * k});
  pairs.push_back({n - 3, n - 2});
  pairs.push_back({n - 2, n - 1});
  return pairs;
}

// The 301 control values for E = 0..300: 128 x (2 - sqrt(1 + E / 100)).
const std::array<std::uint8_t, 301> &control_curve() {
  static const std::array<std::uint8_t, 301> curve = [] {
    std::array<std::uint8_t, 301> c{};
    for (std::size_t e = 0; e < c.size(); ++e)
      c[e] = static_cast<std::uint8_t>(
          std::lround(128.0 * (2.0 - std::sqrt(1.0 + static_cast<double>(e) / 100.0))));
    return c;
  }();
  return curve;
}

std::int32_t control_value(std::int64_t d, std::int64_t a) {
  if (d <= a) return kFullControl;
  if (d >= 4 * a) return 0;
  if (a > 999999) {
    a >>= 10;
    d >>= 10;
  }
  std::int64_t e = (d * 100 + a / 2) / a - 100;
  e = std::clamp<std::int64_t>(e, 0, 300);
  return control_curve()[static_cast<std::size_t>(e)];
}

// Width of the gradient window: odd kernels of 1, 5, 9.. get one more.
std::size_t gradient_window(std::size_t kernel) {
  std::size_t w = ((kernel & 2u) != 0 ? 2 : 1) + kernel / 2;
  return std::min<std::size_t>(w, 7);
}

// The residual of one level: G - expand(coarser), wrapping in 16 bits.
PfdPlane residual(const PfdPlane &fine, const PfdPlane &coarse) {
  PfdPlane expanded = pfd_expand(coarse, fine.width, fine.height);
  parallel_rows(fine.height, [&](std::size_t y) {
    for (std::size_t x = 0; x < fine.width; ++x)
      expanded.at(y, x) = wrap16(static_cast<std::int32_t>(fine.at(y, x)) - expanded.at(y, x));
  });
  return expanded;
}

// detail + expand(current), wrapping in 16 bits: the next finer image.
PfdPlane add_detail(const PfdPlane &detail, const PfdPlane &current) {
  PfdPlane out = pfd_expand(current, detail.width, detail.height);
  parallel_rows(detail.height, [&](std::size_t y) {
    for (std::size_t x = 0; x < detail.width; ++x)
      out.at(y, x) = wrap16(static_cast<std::int32_t>(detail.at(y, x)) + out.at(y, x));
  });
  return out;
}

// Removes a level's detail where the control (expanded to its size) is high.
void attenuate(PfdPlane &detail, const PfdPlane &control) {
  PfdPlane expanded = pfd_expand(control, detail.width, detail.height);
  parallel_rows(detail.height, [&](std::size_t y) {
    for (std::size_t x = 0; x < detail.width; ++x) {
      std::int32_t keep = kFullControl - expanded.at(y, x);
      detail.at(y, x) = wrap16((keep * detail.at(y, x)) >> 7);
    }
  });
}

// The level at which the base smoothing starts (levels at and above it are
// smoothed, finer levels are attenuated).
std::int64_t base_level_of(const PfdParams &params, std::int64_t levels) {
  const std::int64_t q = params.nBaseFilterPasses;
  if (q == -1) return 0;
  const auto n = static_cast<std::int64_t>(params.nLevels);
  std::int64_t z = (q >= n || q <= 0) ? q : std::max<std::int64_t>(q + levels - n, 0);
  return std::max<std::int64_t>(levels - 1 - z, 0);
}

std::vector<std::int32_t> level_thresholds(const PfdParams &params, std::int64_t levels,
                                           std::int64_t base) {
  const auto &vec = params.gradientThresholdVec;
  KORVEL_CHECK(!vec.empty());
  std::vector<std::int32_t> t;
  for (std::int64_t d = 0; d + 2 <= levels; ++d) {
    std::int32_t v = (d == levels - 2)
                         ? vec[0]
                         : vec[std::min<std::size_t>(static_cast<std::size_t>(d), vec.size() - 1)];
    if (d < base) v = static_cast<std::int32_t>(v * params.residualThresholdFactor);
    t.push_back(v);
  }
  return t;
}

}  // namespace

std::int64_t pfd_base_level(const PfdParams &params, std::int64_t levels) {
  return base_level_of(params, levels);
}

std::vector<std::int32_t> pfd_level_thresholds(const PfdParams &params, std::int64_t levels) {
  return level_thresholds(params, levels, base_level_of(params, levels));
}

std::size_t pfd_kernel_size(const PfdParams &params) {
  auto k = static_cast<std::int64_t>(1 + 2 * static_cast<std::int64_t>(3.0 * params.pedestalSigma));
  return static_cast<std::size_t>(std::max<std::int64_t>(k, 1));
}

std::int64_t pfd_shrunk_levels(const PfdParams &params) {
  if (params.shrink <= 1) return 0;
  return static_cast<std::int64_t>(std::lround(std::log2(static_cast<double>(params.shrink))));
}

std::size_t pfd_level_count(const PfdParams &params, std::size_t columns, std::size_t rows) {
  const std::size_t kernel = pfd_kernel_size(params);
  std::size_t s = std::min(columns, rows);
  std::uint64_t m = 0;
  do {
    s /= 2;
    ++m;
  } while (s >= kernel);
  return static_cast<std::size_t>(std::min<std::uint64_t>(params.nLevels, m));
}

PfdPlane pfd_reduce(const PfdPlane &plane) {
  KORVEL_CHECK(plane.width > 0 && plane.height > 0);
  const auto row_pairs = reduce_pairs(plane.height);
  const auto column_pairs = reduce_pairs(plane.width);
  PfdPlane out(column_pairs.size(), row_pairs.size());
  parallel_rows(out.height, [&](std::size_t i) {
    const auto [r0, r1] = row_pairs[i];
    for (std::size_t j = 0; j < out.width; ++j) {
      const auto [c0, c1] = column_pairs[j];
      std::int32_t sum = plane.at(r0, c0) + plane.at(r0, c1) + plane.at(r1, c0) + plane.at(r1, c1);
      out.at(i, j) = static_cast<std::int16_t>((sum + 2) / 4);
    }
  });
  return out;
}

PfdPlane pfd_expand(const PfdPlane &coarse, std::size_t width, std::size_t height) {
  KORVEL_CHECK(width == 0 || coarse.width >= (width - 1) / 2 + 2);
  KORVEL_CHECK(height == 0 || coarse.height >= (height - 1) / 2 + 2);
  // Weights of V[r][s], V[r+1][s], V[r][s+1], V[r+1][s+1] by (y odd, x odd).
  static constexpr std::int32_t kWeights[2][2][4] = {{{9, 3, 3, 1}, {3, 1, 9, 3}},
                                                     {{3, 9, 1, 3}, {1, 3, 3, 9}}};
  PfdPlane out(width, height);
  parallel_rows(height, [&](std::size_t y) {
    const std::size_t r = y / 2;
    for (std::size_t x = 0; x < width; ++x) {
      const std::size_t s = x / 2;
      const std::int32_t *w = kWeights[y & 1][x & 1];
      std::int32_t sum = w[0] * coarse.at(r, s) + w[1] * coarse.at(r + 1, s) +
                         w[2] * coarse.at(r, s + 1) + w[3] * coarse.at(r + 1, s + 1);
      out.at(y, x) = wrap16((sum + 8) >> 4);
    }
  });
  return out;
}

PfdPlane pfd_control(const PfdParams &params, const PfdPlane &image, const PfdPlane *previous,
                     std::int32_t threshold) {
  const std::size_t width = image.width;
  const std::size_t height = image.height;

  std::array<std::int32_t, kFullControl + 1> table;
  table.fill(threshold);
  PfdPlane previous_expanded;
  if (previous != nullptr) {
    previous_expanded = pfd_expand(*previous, width, height);
    const std::int32_t t = (params.controlSignalThreshold * 128 + 50) / 100;
    for (std::int32_t k = t + 1; k <= kFullControl; ++k)
      if (k >= 0)
        table[static_cast<std::size_t>(k)] =
            threshold + static_cast<std::int32_t>(params.controlSignalGain * (k - t));
  }

  const std::size_t window = gradient_window(pfd_kernel_size(params));
  const auto h = static_cast<std::ptrdiff_t>(window / 2);
  const auto scale = static_cast<std::int64_t>(4 * window * window);

  PfdPlane out(width, height);
  parallel_rows(height, [&](std::size_t y) {
    const auto yy = static_cast<std::ptrdiff_t>(y);
    const std::size_t up = reflect_repeat(yy - h, height);
    const std::size_t down = reflect_repeat(yy + h, height);
    for (std::size_t x = 0; x < width; ++x) {
      const auto xx = static_cast<std::ptrdiff_t>(x);
      const std::size_t left = reflect_repeat(xx - h, width);
      const std::size_t right = reflect_repeat(xx + h, width);
      std::int64_t gy = 0;
      std::int64_t gx = 0;
      for (std::ptrdiff_t i = -h; i <= h; ++i) {
        const std::size_t column = reflect_repeat(xx + i, width);
        const std::size_t row = reflect_repeat(yy + i, height);
        gy += image.at(up, column) - image.at(down, column);
        gx += image.at(row, left) - image.at(row, right);
      }
      const std::int64_t d = gy * gy + gx * gx;
      std::int32_t v = previous != nullptr ? previous_expanded.at(y, x) : 0;
      v = clamp_sample(v, 0, kFullControl);
      const std::int64_t level = table[static_cast<std::size_t>(v)];
      out.at(y, x) = static_cast<std::int16_t>(control_value(d, level * level * scale));
    }
  });
  return out;
}

void pfd_smooth(const PfdParams &params, PfdPlane &image, const PfdPlane &control) {
  KORVEL_CHECK(control.width == image.width && control.height == image.height);
  const std::size_t width = image.width;
  const std::size_t height = image.height;
  const auto kernel = static_cast<std::ptrdiff_t>(pfd_kernel_size(params));
  const std::ptrdiff_t first = -(kernel / 2);

  std::vector<double> taps;
  double sum = 0.0;
  for (std::ptrdiff_t k = first; k <= kernel - 1 - kernel / 2; ++k) {
    const double kk = static_cast<double>(k);
    taps.push_back(std::exp(-(kk * kk) / (2.0 * params.pedestalSigma * params.pedestalSigma)));
    sum += taps.back();
  }
  for (double &t : taps) t /= sum;

  std::vector<std::int32_t> vertical(width * height);
  parallel_rows(height, [&](std::size_t y) {
    for (std::size_t x = 0; x < width; ++x) {
      double acc = 0.0;
      for (std::size_t i = 0; i < taps.size(); ++i) {
        const std::size_t row =
            reflect_mirror(static_cast<std::ptrdiff_t>(y) + first + static_cast<std::ptrdiff_t>(i), height);
        acc += taps[i] * image.at(row, x);
      }
      vertical[y * width + x] = static_cast<std::int32_t>(std::round(acc));
    }
  });

  parallel_rows(height, [&](std::size_t y) {
    const std::int32_t *line = vertical.data() + y * width;
    for (std::size_t x = 0; x < width; ++x) {
      double acc = 0.0;
      for (std::size_t i = 0; i < taps.size(); ++i) {
        const std::size_t column =
            reflect_mirror(static_cast<std::ptrdiff_t>(x) + first + static_cast<std::ptrdiff_t>(i), width);
        acc += taps[i] * line[column];
      }
      const double blurred = std::clamp(std::round(acc), -32768.0, 32767.0);
      const auto s = static_cast<std::int32_t>(blurred);
      const std::int32_t m = control.at(y, x);
      image.at(y, x) = wrap16((s * m + (kFullControl - m) * image.at(y, x)) >> 7);
    }
  });
}

namespace {

// The levels, base level and detail thresholds of the pyramid of a plane:
// those of the full frame, less the finest levels a preview's shrink left out.
struct PyramidPlan {
  std::int64_t levels = 0;
  std::int64_t base = 0;
  std::vector<std::int32_t> thresholds;
};

PyramidPlan pyramid_plan(const PfdParams &params, std::size_t width, std::size_t height) {
  const std::int64_t shrunk = pfd_shrunk_levels(params);
  const std::size_t factor = std::max<std::uint64_t>(params.shrink, 1);
  const auto full = static_cast<std::int64_t>(pfd_level_count(params, width * factor, height * factor));
  const std::int64_t full_base = base_level_of(params, full);
  const std::vector<std::int32_t> full_thresholds = level_thresholds(params, full, full_base);
  PyramidPlan plan;
  plan.levels = full - shrunk;
  if (plan.levels <= 1) return plan;
  plan.base = std::max<std::int64_t>(full_base - shrunk, 0);
  plan.thresholds.assign(full_thresholds.begin() + shrunk, full_thresholds.end());
  return plan;
}

}  // namespace

PfdPlane pfd_pedestal(const PfdParams &params, const PfdPlane &neutral) {
  const PyramidPlan plan = pyramid_plan(params, neutral.width, neutral.height);
  const std::int64_t levels = plan.levels;
  if (levels <= 1) return neutral;

  // Gaussian pyramid, keeping the residuals and the coarsest level.
  std::vector<PfdPlane> details;
  PfdPlane current = neutral;
  for (std::int64_t k = 0; k + 2 <= levels; ++k) {
    PfdPlane coarser = pfd_reduce(current);
    details.push_back(residual(current, coarser));
    current = std::move(coarser);
  }

  const std::int64_t base = plan.base;
  const std::vector<std::int32_t> &thresholds = plan.thresholds;
  auto threshold_at = [&](std::int64_t level) {
    return thresholds[static_cast<std::size_t>(std::min(level, levels - 2))];
  };

  PfdPlane previous;
  bool have_previous = false;
  PfdPlane pending;  // a control plane already made for the first level of the loop
  bool have_pending = false;
  std::int64_t k = levels - 2;

  if (base <= levels - 2) {
    // Base smoothing: the coarse levels from the top down to `base` are
    // smoothed under their control and their detail is kept whole.
    for (std::int64_t level = levels - 1;; --level) {
      PfdPlane control =
          pfd_control(params, current, have_previous ? &previous : nullptr, threshold_at(level));
      pfd_smooth(params, current, control);
      if (level == base) {
        pending = std::move(control);
        have_pending = true;
        break;
      }
      current = add_detail(details[static_cast<std::size_t>(level - 1)], current);
      previous = std::move(control);
      have_previous = true;
    }
    k = base - 1;
  }

  for (; k >= 0; --k) {
    PfdPlane control;
    if (have_pending) {
      control = std::move(pending);
      have_pending = false;
    } else {
      control = pfd_control(params, current, have_previous ? &previous : nullptr, threshold_at(k));
    }
    PfdPlane &detail = details[static_cast<std::size_t>(k)];
    attenuate(detail, control);
    current = add_detail(detail, current);
    previous = std::move(control);
    have_previous = true;
  }

  parallel_rows(current.height, [&](std::size_t y) {
    for (std::size_t x = 0; x < current.width; ++x)
      current.at(y, x) = static_cast<std::int16_t>(clamp_sample(current.at(y, x), 0, 4095));
  });
  return current;
}

void run_pfd(const PfdParams &params, std::int32_t *pixels, std::size_t length, std::size_t columns,
             std::size_t rows, std::span<const std::uint16_t> curve) {
  KORVEL_CHECK(curve.size() >= 4096);
  KORVEL_CHECK(length == columns * rows * 3);
  if (columns == 0 || rows == 0) return;

  PfdPlane neutral(columns, rows);
  parallel_rows(rows, [&](std::size_t y) {
    const std::int32_t *px = pixels + y * columns * 3;
    for (std::size_t x = 0; x < columns; ++x, px += 3) {
      const auto sum = static_cast<std::uint32_t>(px[0] + px[1] + px[2]);
      neutral.at(y, x) = static_cast<std::int16_t>((sum * 21845u + 32768u) / 65536u);
    }
  });

  const PfdPlane pedestal = pfd_pedestal(params, neutral);

  parallel_rows(rows, [&](std::size_t y) {
    std::int32_t *px = pixels + y * columns * 3;
    for (std::size_t x = 0; x < columns; ++x, px += 3) {
      const std::int32_t r = px[0], g = px[1], b = px[2];
      const std::int32_t n = neutral.at(y, x);
      const std::int32_t p = pedestal.at(y, x);
      const std::int32_t u = curve[static_cast<std::size_t>(clamp_sample(p, 0, 4095))] + wrap16(n - p);

      std::int32_t e = 2 * g - r - b;
      e = e >= 0 ? (e + 2) >> 2 : (e - 2) >> 2;
      e = e >= 0 ? e * 87380 + 32768 : e * 87380 - 32768;
      const std::int32_t f = u - (e >> 17);
      const std::int32_t d = r - b;
      const std::int32_t half = d >= 0 ? (d + 1) >> 1 : (d - 1) >> 1;

      px[0] = clamp_sample(f + half, 0, 4095);
      px[1] = clamp_sample(u + (e >> 16), 0, 4095);
      px[2] = clamp_sample(f - half, 0, 4095);
    }
  });
}

}  // namespace korvel
