#include "colour.h"

#include <algorithm>
#include <cmath>

#include "failure.h"
#include "pixel_maps.h"
#include "stats.h"
#include "wide_loops.h"

namespace korvel {
namespace {


// One sharpened value from the pixel's own value and the horizontal blend of
// the three vertically blended values around it.
float unsharp(float value, float left, float centre, float right, float s) {
  const float blur = left * 0.25f + centre * 0.5f + right * 0.25f;
  return clamp_working(value + s * (value - blur));
}

}  // namespace



void apply_edit_rows(WorkingRows &rows, float k, const std::optional<ChannelOffsets> &offsets) {
  if (k == 0.0f && !offsets) return;  // nothing would change
  parallel_rows(rows.size(), [&](std::size_t y) {
    WorkingRow &row = rows[y];
    for (std::size_t i = 0; i + 2 < row.size(); i += 3) {
      const std::array<float, 3> out = apply_edit({row[i], row[i + 1], row[i + 2]}, offsets, k);
      row[i] = out[0];
      row[i + 1] = out[1];
      row[i + 2] = out[2];
    }
  });
}

KORVEL_WIDE_LOOP void unsharp_row(std::span<const float> up, std::span<const float> row,
                                  std::span<const float> down, float s, std::span<float> out) {
  const std::size_t length = row.size();
  KORVEL_CHECK(up.size() == length && down.size() == length && out.size() == length && length % 3 == 0);
  const std::size_t pixels = length / 3;
  if (pixels == 0) return;
  // The vertical blend of the three rows, one value per sample.
  std::vector<float> blend(length);
  for (std::size_t j = 0; j < length; ++j) blend[j] = up[j] * 0.25f + row[j] * 0.5f + down[j] * 0.25f;
  for (std::size_t x = 0; x < pixels; ++x) {
    const std::size_t xl = x > 0 ? x - 1 : 0;
    const std::size_t xr = std::min(x + 1, pixels - 1);
    for (std::size_t c = 0; c < 3; ++c) {
      out[x * 3 + c] = unsharp(row[x * 3 + c], blend[xl * 3 + c], blend[x * 3 + c], blend[xr * 3 + c], s);
    }
  }
}

WorkingRow sharpen_row(const WorkingRows &rows, std::size_t y, float s) {
  KORVEL_CHECK(y < rows.size());
  const WorkingRow &up = rows[y > 0 ? y - 1 : 0];
  const WorkingRow &down = rows[std::min(y + 1, rows.size() - 1)];
  WorkingRow out(rows[y].size());
  unsharp_row(up, rows[y], down, s, out);
  return out;
}


namespace {

// The cells (the point below each pixel on every axis, as an index into the
// grid) and the three fractions of a run of pixels.
constexpr std::size_t kCubeRun = 256;
struct CubeCells {
  std::array<std::uint32_t, kCubeRun> corner;
  std::array<std::array<double, kCubeRun>, 3> f;
};

// The cells of a run of `m` pixels: each axis across the run, red's point,
// then green's and blue's added to it, as the grid holds them (red
// slowest). `cube_axis` step for step, its point and the cell's index held
// in 32 bits (a point lies in 0 .. n − 1, the cube's samples number far
// fewer than 2^32), so that the loop runs a vector at a time.
KORVEL_WIDE_LOOP void find_cells(const float *v, float scale, std::size_t m, std::size_t n, CubeCells &cells) {
  const auto points = static_cast<std::uint32_t>(n);
  const auto last = static_cast<std::int32_t>(n - 2);
  const float top = static_cast<float>(n - 1);
  for (std::size_t c = 0; c < 3; ++c)
    for (std::size_t x = 0; x < m; ++x) {
      const float value = v[x * 3 + c] / scale;
      // NaN counts as 0 so that it can never make an index.
      const float unit = value > 0.0f ? std::min(value, 1.0f) : 0.0f;
      const float p = unit * top;
      const std::int32_t i = std::min(static_cast<std::int32_t>(p), last);
      cells.corner[x] = (c == 0 ? 0 : cells.corner[x] * points) + static_cast<std::uint32_t>(i);
      cells.f[c][x] = static_cast<double>(p) - static_cast<double>(i);
    }
}

// `cube_mix` of pixel x of the run into its place in `out`.
void mix_cell(const ColourCube &cube, const CubeCells &cells, std::size_t x, float *out) {
  const std::array<float, 3> mixed =
      cube_mix(cube, cube.values.data() + cells.corner[x] * 3, cells.f[0][x], cells.f[1][x], cells.f[2][x]);
  std::copy(mixed.begin(), mixed.end(), out + x * 3);
}

// `cube_mix` of each pixel of the run, one after the other.
void mix_cells(const ColourCube &cube, const CubeCells &cells, std::size_t m, float *out) {
  for (std::size_t x = 0; x < m; ++x) mix_cell(cube, cells, x, out);
}

#if KORVEL_HAVE_WIDE_INTRINSICS
// `mix_cells` with a pixel's three channels side by side in one register of
// four doubles: every channel takes the products and sums of `cube_mix` in
// its order, each rounded to double as there (no fused steps), so the
// results are the same bits. A point's three samples are read with the next
// point's first, which nothing uses; the cell whose far point ends the
// cube's samples takes `cube_mix` instead.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256d grid_point(const float *e) {
  return _mm256_cvtps_pd(_mm_loadu_ps(e));
}

// A weighted pair (1 − f, f) of two points' channels.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256d weighted_pair(__m256d low, __m256d high, __m256d rest,
                                                                         __m256d f) {
  return _mm256_add_pd(_mm256_mul_pd(low, rest), _mm256_mul_pd(high, f));
}

[[gnu::target("avx2")]] void mix_cells_wide(const ColourCube &cube, const CubeCells &cells, std::size_t m,
                                             float *out) {
  const std::size_t n = cube.points;
  const std::size_t blue = 3, green = 3 * n, red = 3 * n * n;
  const std::size_t last_cell = ((n - 2) * n + n - 2) * n + n - 2;
  const float *grid = cube.values.data();
  for (std::size_t x = 0; x < m; ++x) {
    const std::size_t at = cells.corner[x];
    if (at == last_cell) {
      mix_cell(cube, cells, x, out);
      continue;
    }
    const __m256d fr = _mm256_set1_pd(cells.f[0][x]), fg = _mm256_set1_pd(cells.f[1][x]),
                  fb = _mm256_set1_pd(cells.f[2][x]);
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d rest_r = _mm256_sub_pd(one, fr), rest_g = _mm256_sub_pd(one, fg), rest_b = _mm256_sub_pd(one, fb);
    // Along blue, then green, then red.
    const float *e = grid + at * 3;
    const __m256d b00 = weighted_pair(grid_point(e), grid_point(e + blue), rest_b, fb);
    const __m256d b01 = weighted_pair(grid_point(e + green), grid_point(e + green + blue), rest_b, fb);
    const __m256d b10 = weighted_pair(grid_point(e + red), grid_point(e + red + blue), rest_b, fb);
    const __m256d b11 = weighted_pair(grid_point(e + red + green), grid_point(e + red + green + blue), rest_b, fb);
    const __m256d mixed =
        weighted_pair(weighted_pair(b00, b01, rest_g, fg), weighted_pair(b10, b11, rest_g, fg), rest_r, fr);
    const __m128 narrowed = _mm256_cvtpd_ps(mixed);
    float *to = out + x * 3;
    _mm_storel_pi(reinterpret_cast<__m64 *>(to), narrowed);
    _mm_store_ss(to + 2, _mm_movehl_ps(narrowed, narrowed));
  }
}
#endif

}  // namespace

void cube_lookup_pixels(const ColourCube &cube, const float *values, float scale, std::size_t count, float *out) {
  const std::size_t n = cube.points;
  KORVEL_CHECK(n >= 2 && n <= 1024 && cube.values.size() >= 3 * n * n * n);  // a sample's index fits 32 bits
#if KORVEL_HAVE_WIDE_INTRINSICS
  static const bool wide = __builtin_cpu_supports("avx2");
#endif
  CubeCells cells;
  for (std::size_t x0 = 0; x0 < count; x0 += kCubeRun) {
    const std::size_t m = std::min(kCubeRun, count - x0);
    find_cells(values + x0 * 3, scale, m, n, cells);
#if KORVEL_HAVE_WIDE_INTRINSICS
    if (wide) {
      mix_cells_wide(cube, cells, m, out + x0 * 3);
      continue;
    }
#endif
    mix_cells(cube, cells, m, out + x0 * 3);
  }
}

std::vector<float> falloff_table(const FalloffParams &params, std::size_t rows, std::size_t columns) {
  // The field angle at which the cosine-fourth law loses `stops` stops, put at
  // the frame's corner, fixes the lens-to-film distance in pixels.
  const double t = std::tan(std::acos(std::pow(2.0, -static_cast<double>(params.stops) / 4.0)));
  const double r = static_cast<double>(rows);
  const double c = static_cast<double>(columns);
  const double d = std::max(std::trunc(std::sqrt(r * r + c * c) / (2.0 * t)), 1.0);
  const double cx = static_cast<double>(columns / 2);
  const double cy = static_cast<double>(rows / 2);
  const auto length = static_cast<std::size_t>(std::floor(std::sqrt(cx * cx + cy * cy) + 1.0));
  std::vector<float> table(length);
  const double d2 = d * d;
  for (std::size_t i = 0; i < length; ++i) {
    const double radius = static_cast<double>(i);
    table[i] = static_cast<float>(std::trunc(std::log10((d2 + radius * radius) / d2) * params.scale));
  }
  return table;
}

std::vector<float> smooth_channel_curves(std::span<const std::uint16_t> curves, std::size_t window) {
  constexpr std::size_t kLength = 4096;
  KORVEL_CHECK(curves.size() >= 3 * kLength);
  const std::size_t h = window / 2;
  std::vector<float> out(3 * kLength);
  for (std::size_t channel = 0; channel < 3; ++channel) {
    const std::uint16_t *curve = curves.data() + channel * kLength;
    for (std::size_t i = 0; i < kLength; ++i) {
      const std::size_t lo = i > h ? i - h : 0;
      const std::size_t hi = std::min(i + h, kLength - 1);
      std::uint64_t sum = 0;
      for (std::size_t j = lo; j <= hi; ++j) sum += curve[j];
      const double mean = static_cast<double>(sum) / static_cast<double>(hi - lo + 1);
      const double own = curve[i];
      out[channel * kLength + i] = static_cast<float>(std::clamp(mean, own - 0.5, own + 0.5));
    }
  }
  return out;
}

float low_percentile_floor(std::vector<float> values) {
  constexpr float kFloor = 1e-6f;
  const std::size_t n = values.size();
  if (n == 0) return kFloor;
  const double p = static_cast<double>(n - 1) * 0.005;
  const double k = std::floor(p);
  const double f = p - k;
  const auto rank = static_cast<std::size_t>(k);
  const float a = select_rank(values, rank);
  float b = a;
  if (rank + 1 < n) {
    b = *std::min_element(values.begin() + static_cast<std::ptrdiff_t>(rank) + 1, values.end(), nan_last_less);
  }
  const float q = f < 0.5 ? a + (b - a) * static_cast<float>(f) : b - (b - a) * static_cast<float>(1.0 - f);
  return std::max(-q, kFloor);
}

}  // namespace korvel
