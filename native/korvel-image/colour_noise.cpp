#include "colour_noise.h"

#include <algorithm>
#include <vector>

#include "failure.h"
#include "pixel_maps.h"

namespace korvel {

std::size_t colour_noise_radius(std::uint64_t shrink) { return shrink <= 1 ? 2 : shrink == 2 ? 1 : 0; }

void smooth_colour_noise(WorkingRows &rows, std::size_t columns, std::size_t radius) {
  const std::size_t height = rows.size();
  if (radius == 0 || height == 0 || columns == 0) return;
  for (const WorkingRow &row : rows) KORVEL_CHECK(row.size() >= columns * 3);

  // Each row's red and green departures from the pixel mean, summed along
  // the row over the window (blue's departure is minus the other two).
  const std::size_t width = 2 * columns;
  std::vector<float> across(height * width);
  parallel_rows(height, [&](std::size_t y) {
    const WorkingRow &row = rows[y];
    std::vector<float> departure(width);
    for (std::size_t x = 0; x < columns; ++x) {
      const float *v = row.data() + x * 3;
      const float m = (v[0] + v[1] + v[2]) / 3.0f;
      departure[2 * x] = v[0] - m;
      departure[2 * x + 1] = v[1] - m;
    }
    float *out = across.data() + y * width;
    for (std::size_t x = 0; x < columns; ++x) {
      const std::size_t first = x > radius ? x - radius : 0, last = std::min(x + radius, columns - 1);
      float r = 0.0f, g = 0.0f;
      for (std::size_t i = first; i <= last; ++i) {
        r += departure[2 * i];
        g += departure[2 * i + 1];
      }
      out[2 * x] = r;
      out[2 * x + 1] = g;
    }
  });

  parallel_rows(height, [&](std::size_t y) {
    const std::size_t first = y > radius ? y - radius : 0, last = std::min(y + radius, height - 1);
    const auto down = static_cast<float>(last - first + 1);
    WorkingRow &row = rows[y];
    for (std::size_t x = 0; x < columns; ++x) {
      float r = 0.0f, g = 0.0f;
      for (std::size_t j = first; j <= last; ++j) {
        r += across[j * width + 2 * x];
        g += across[j * width + 2 * x + 1];
      }
      const std::size_t left = x > radius ? x - radius : 0, right = std::min(x + radius, columns - 1);
      const float count = down * static_cast<float>(right - left + 1);
      float *v = row.data() + x * 3;
      const float m = (v[0] + v[1] + v[2]) / 3.0f;
      const float dr = r / count, dg = g / count;
      v[0] = clamp_working(m + dr);
      v[1] = clamp_working(m + dg);
      v[2] = clamp_working(m - dr - dg);
    }
  });
}

}  // namespace korvel
