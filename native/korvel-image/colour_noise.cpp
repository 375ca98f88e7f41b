#include "colour_noise.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "failure.h"
#include "pixel_maps.h"

namespace korvel {

std::size_t colour_noise_radius(std::uint64_t shrink) { return shrink <= 1 ? 2 : shrink == 2 ? 1 : 0; }

void smooth_colour_noise(WorkingRows &rows, std::size_t columns, std::size_t radius) {
  const std::size_t height = rows.size();
  if (radius == 0 || height == 0 || columns == 0) return;
  for (const WorkingRow &row : rows) KORVEL_CHECK(row.size() >= columns * 3);

  // Each pixel's level and its red and green departures from it (blue's is
  // minus the other two), read before any pixel changes.
  const std::size_t pixels = height * columns;
  std::vector<float> level(pixels), departure(2 * pixels);
  parallel_rows(height, [&](std::size_t y) {
    const float *v = rows[y].data();
    for (std::size_t x = 0; x < columns; ++x, v += 3) {
      const float m = (v[0] + v[1] + v[2]) / 3.0f;
      level[y * columns + x] = m;
      departure[2 * (y * columns + x)] = v[0] - m;
      departure[2 * (y * columns + x) + 1] = v[1] - m;
    }
  });

  parallel_rows(height, [&](std::size_t y) {
    const std::size_t top = y > radius ? y - radius : 0, bottom = std::min(y + radius, height - 1);
    float *v = rows[y].data();
    for (std::size_t x = 0; x < columns; ++x, v += 3) {
      const std::size_t left = x > radius ? x - radius : 0, right = std::min(x + radius, columns - 1);
      const float m = level[y * columns + x];
      float r = 0.0f, g = 0.0f, count = 0.0f;
      for (std::size_t j = top; j <= bottom; ++j)
        for (std::size_t i = left; i <= right; ++i) {
          const std::size_t at = j * columns + i;
          if (std::abs(level[at] - m) > kColourNoiseLevelReach) continue;
          r += departure[2 * at];
          g += departure[2 * at + 1];
          count += 1.0f;
        }
      const float dr = r / count, dg = g / count;
      v[0] = clamp_working(m + dr);
      v[1] = clamp_working(m + dg);
      v[2] = clamp_working(m - dr - dg);
    }
  });
}

}  // namespace korvel
