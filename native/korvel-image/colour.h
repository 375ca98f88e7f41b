// The per-pixel colour arithmetic of the develop pipeline and the small
// routines the roll shares with it: scan counts to working values, contrast
// and channel offsets, the light falloff table, the 3 × 3 unsharp mask of one
// working row, the trilinear lookup in an output cube, the smoothing of
// integer channel curves and the low-percentile noise floor.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "density.h"
#include "failure.h"

namespace korvel {

// The output look-up cube: `points` per axis (at least 2) and 3 × points³
// floats on 0..1. Grid point (ri, gi, bi) starts at ((ri·n + gi)·n + bi)·3;
// red varies slowest, blue fastest.
struct ColourCube {
  std::uint32_t points = 0;
  std::vector<float> values;
};

// The light falloff correction read from the colour engine's parameter file.
struct FalloffParams {
  float scale = 0.0f;
  float max = 0.0f;
  float stops = 0.0f;
};

// Working values of one frame row by row: each row holds 3 × columns floats,
// red, green and blue interleaved.
using WorkingRow = std::vector<float>;
using WorkingRows = std::vector<WorkingRow>;

// Per-channel offsets of an edit, in working values.
using ChannelOffsets = std::array<float, 3>;

// The per-pixel steps below are defined here so that the develop pipeline's
// row loops inline them.

// A working value limited to 0..4095.
inline float clamp_working(float v) {
  if (v < 0.0f) return 0.0f;
  if (v > kWorkingMax) return kWorkingMax;
  return v;
}
// One row `a` of the polynomial at a pixel's density-table values, summed
// left to right with the constant last, limited to 0..4095. Every reading of
// scan counts takes this one expression, pixel by pixel or in wide loops,
// so that all give the same bits.
inline float polynomial_working(const std::array<float, 10> &a, float R, float G, float B) {
  return clamp_working(R * a[0] + G * a[1] + B * a[2] + (R * R) * a[3] + (G * G) * a[4] + (B * B) * a[5] +
                       G * R * a[6] + R * B * a[7] + B * G * a[8] + a[9]);
}

// One scan pixel (at least three counts; further samples are ignored) to
// three working values: the density table at the standard index, then the
// polynomial summed left to right with the constant last, limited to 0..4095.
inline std::array<float, 3> scan_to_working(std::span<const std::uint16_t> pixel, const ColourPolynomial &polynomial,
                                     std::span<const float> table) {
  const float R = table[density_index(pixel[0])];
  const float G = table[density_index(pixel[1])];
  const float B = table[density_index(pixel[2])];
  std::array<float, 3> out{};
  for (std::size_t k = 0; k < 3; ++k) out[k] = polynomial_working(polynomial.rows[k], R, G, B);
  return out;
}
// The shift that contrast about the pivot 1550 with slope k / 1000 gives a
// pixel whose channels' mean is `mean`. Contrast moves the pixel's grey and
// every channel with it: taken channel by channel, it multiplied a colour's
// departures from its grey by the slope, so contrast +1000 printed every
// colour half as strong again as the scene's.
inline float contrast_shift(float mean, float k) { return k * (mean - 1550.0f) / 1000.0f + 1550.0f - mean; }

// Contrast about the pivot 1550 with slope k / 1000 (k = 0: none) on the
// pixel's grey, then the offsets if present, each step limited to 0..4095.
inline std::array<float, 3> apply_edit(std::array<float, 3> pixel, const std::optional<ChannelOffsets> &offsets, float k) {
  if (k != 0.0f) {
    const float shift = contrast_shift((pixel[0] + pixel[1] + pixel[2]) / 3.0f, k);
    for (float &v : pixel) v = clamp_working(v + shift);
  }
  if (offsets) {
    for (std::size_t c = 0; c < 3; ++c) pixel[c] = clamp_working(pixel[c] + (*offsets)[c]);
  }
  return pixel;
}
// `apply_edit` over every pixel of every row, rows in parallel.
void apply_edit_rows(WorkingRows &rows, float k, const std::optional<ChannelOffsets> &offsets);

// Row y of `rows` sharpened by a 3 × 3 binomial unsharp mask of amount s;
// edges repeat the edge row or column. The rows themselves are not changed.
WorkingRow sharpen_row(const WorkingRows &rows, std::size_t y, float s);

// The unsharp mask of one interleaved row from its vertical neighbours `up`
// and `down` (the row itself at an edge), written to `out`.
void unsharp_row(std::span<const float> up, std::span<const float> row, std::span<const float> down, float s,
                 std::span<float> out);

// Where a value on 0..1 falls along an axis of `n` grid points: the point
// below it (at most n − 2, so that the one above exists) and the fraction
// of the way to the next.
struct CubeAxis {
  std::size_t i;
  double f;
};
inline CubeAxis cube_axis(std::size_t n, float v) {
  // NaN counts as 0 so that it can never make an index.
  const float unit = v > 0.0f ? std::min(v, 1.0f) : 0.0f;
  const float p = unit * static_cast<float>(n - 1);
  const std::size_t i = std::min(static_cast<std::size_t>(p), n - 2);
  return {i, static_cast<double>(p) - static_cast<double>(i)};
}

// The trilinear mix of the eight grid points around a pixel: `corner` holds
// the values of the point below it on every axis, the fractions are those
// of red, green and blue.
inline std::array<float, 3> cube_mix(const ColourCube &cube, const float *corner, double fr, double fg, double fb) {
  const std::size_t n = cube.points;
  const std::size_t blue = 3, green = 3 * n, red = 3 * n * n;
  const double rest_r = 1.0 - fr, rest_g = 1.0 - fg, rest_b = 1.0 - fb;
  std::array<float, 3> out{};
  for (std::size_t c = 0; c < 3; ++c) {
    // Along blue, then green, then red, each a weighted pair (1 − f, f).
    auto along_blue = [&](const float *e) {
      return static_cast<double>(e[c]) * rest_b + static_cast<double>(e[c + blue]) * fb;
    };
    auto along_green = [&](const float *e) { return along_blue(e) * rest_g + along_blue(e + green) * fg; };
    out[c] = static_cast<float>(along_green(corner) * rest_r + along_green(corner + red) * fr);
  }
  return out;
}

// Trilinear lookup of three values on 0..1 in the cube.
inline std::array<float, 3> cube_lookup(const ColourCube &cube, float r, float g, float b) {
  const std::size_t n = cube.points;
  KORVEL_CHECK(n >= 2 && cube.values.size() >= 3 * n * n * n);
  const CubeAxis ar = cube_axis(n, r), ag = cube_axis(n, g), ab = cube_axis(n, b);
  return cube_mix(cube, cube.values.data() + ((ar.i * n + ag.i) * n + ab.i) * 3, ar.f, ag.f, ab.f);
}

// `cube_lookup` of `count` pixels of interleaved values, each value divided
// by `scale` first, into `out` (interleaved). The same bits as a lookup per
// pixel; the cells are found for many pixels at once, which the compiler
// runs side by side.
void cube_lookup_pixels(const ColourCube &cube, const float *values, float scale, std::size_t count, float *out);

// The density added at each whole-pixel radius from the frame centre:
// floor(sqrt(cx² + cy²) + 1) entries for a frame of rows × columns.
std::vector<float> falloff_table(const FalloffParams &params, std::size_t rows, std::size_t columns);

// Three 4096-entry integer curves smoothed by a centred mean of `window`
// entries, never moving an entry by more than half a count.
std::vector<float> smooth_channel_curves(std::span<const std::uint16_t> curves, std::size_t window);

// The interpolated 0.5th percentile of `values`, negated, and at least 1e-6.
float low_percentile_floor(std::vector<float> values);

}  // namespace korvel
