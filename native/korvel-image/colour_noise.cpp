#include "colour_noise.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "failure.h"
#include "pixel_maps.h"

namespace korvel {

namespace {

// Rows smoothed at a time: the levels and departures are held for one band
// and its reach, not for the whole frame (a 24-megapixel frame would hold
// some 300 MB of them).
constexpr std::size_t kBandRows = 256;

// Each pixel's level and its red and green departures from it (blue's is
// minus the other two) for rows [first, first + rows held).
struct Colours {
  std::size_t first = 0;
  std::vector<float> level, departure;

  std::size_t end(std::size_t columns) const { return first + level.size() / std::max<std::size_t>(columns, 1); }
};

// Rows [first, end) of `rows` read into `into` from its row `first` on.
void read_colours(const WorkingRows &rows, std::size_t columns, std::size_t first, std::size_t end,
                  Colours &into) {
  parallel_rows(end - first, [&](std::size_t i) {
    const std::size_t y = first + i, at = (y - into.first) * columns;
    const float *v = rows[y].data();
    for (std::size_t x = 0; x < columns; ++x, v += 3) {
      const float m = (v[0] + v[1] + v[2]) / 3.0f;
      into.level[at + x] = m;
      into.departure[2 * (at + x)] = v[0] - m;
      into.departure[2 * (at + x) + 1] = v[1] - m;
    }
  });
}

}  // namespace

std::size_t colour_noise_radius(std::uint64_t shrink) { return shrink <= 1 ? 2 : shrink == 2 ? 1 : 0; }

void smooth_colour_noise(WorkingRows &rows, std::size_t columns, std::size_t radius) {
  const std::size_t height = rows.size();
  if (radius == 0 || height == 0 || columns == 0) return;
  for (const WorkingRow &row : rows) KORVEL_CHECK(row.size() >= columns * 3);

  // Bands one after the other. A band's colours are read before any of its
  // pixels change; the rows above it have changed already, so theirs come
  // over from the band before, which read them first.
  Colours held;
  for (std::size_t top = 0; top < height; top += kBandRows) {
    const std::size_t bottom = std::min(top + kBandRows, height);
    const std::size_t first = top > radius ? top - radius : 0, end = std::min(bottom + radius, height);
    Colours band;
    band.first = first;
    band.level.resize((end - first) * columns);
    band.departure.resize(2 * (end - first) * columns);
    const std::size_t kept_end = top == 0 ? first : held.end(columns);
    if (kept_end > first) {
      const std::size_t from = (first - held.first) * columns, count = (kept_end - first) * columns;
      std::copy_n(held.level.begin() + static_cast<std::ptrdiff_t>(from), count, band.level.begin());
      std::copy_n(held.departure.begin() + static_cast<std::ptrdiff_t>(2 * from), 2 * count, band.departure.begin());
    }
    read_colours(rows, columns, kept_end, end, band);

    parallel_rows(bottom - top, [&](std::size_t i) {
      const std::size_t y = top + i;
      const std::size_t up = y > radius ? y - radius : 0, down = std::min(y + radius, height - 1);
      float *v = rows[y].data();
      for (std::size_t x = 0; x < columns; ++x, v += 3) {
        const std::size_t left = x > radius ? x - radius : 0, right = std::min(x + radius, columns - 1);
        const float m = band.level[(y - first) * columns + x];
        float r = 0.0f, g = 0.0f, count = 0.0f;
        for (std::size_t j = up; j <= down; ++j)
          for (std::size_t k = left; k <= right; ++k) {
            const std::size_t at = (j - first) * columns + k;
            if (std::abs(band.level[at] - m) > kColourNoiseLevelReach) continue;
            r += band.departure[2 * at];
            g += band.departure[2 * at + 1];
            count += 1.0f;
          }
        const float dr = r / count, dg = g / count;
        v[0] = clamp_working(m + dr);
        v[1] = clamp_working(m + dg);
        v[2] = clamp_working(m - dr - dg);
      }
    });
    held = std::move(band);
  }
}

}  // namespace korvel
