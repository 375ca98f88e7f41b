#include "colour.h"

#include <algorithm>
#include <cmath>

#include "failure.h"
#include "pixel_maps.h"
#include "stats.h"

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

void unsharp_row(std::span<const float> up, std::span<const float> row, std::span<const float> down, float s,
                 std::span<float> out) {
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


void cube_lookup_pixels(const ColourCube &cube, const float *values, float scale, std::size_t count, float *out) {
  const std::size_t n = cube.points;
  KORVEL_CHECK(n >= 2 && cube.values.size() >= 3 * n * n * n);
  constexpr std::size_t kRun = 256;
  std::array<std::size_t, kRun> corner;
  std::array<std::array<double, kRun>, 3> f;
  for (std::size_t x0 = 0; x0 < count; x0 += kRun) {
    const std::size_t m = std::min(kRun, count - x0);
    const float *v = values + x0 * 3;
    // Each axis across the run: red's point, then green's and blue's
    // added to it, as the grid holds them (red slowest).
    for (std::size_t c = 0; c < 3; ++c)
      for (std::size_t x = 0; x < m; ++x) {
        const CubeAxis axis = cube_axis(n, v[x * 3 + c] / scale);
        corner[x] = (c == 0 ? 0 : corner[x] * n) + axis.i;
        f[c][x] = axis.f;
      }
    for (std::size_t x = 0; x < m; ++x) {
      const std::array<float, 3> mixed = cube_mix(cube, cube.values.data() + corner[x] * 3, f[0][x], f[1][x], f[2][x]);
      std::copy(mixed.begin(), mixed.end(), out + (x0 + x) * 3);
    }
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
