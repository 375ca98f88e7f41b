#include "colour_noise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "failure.h"
#include "pixel_maps.h"
#include "wide_loops.h"

namespace korvel {

namespace {

// Rows smoothed at a time: the levels and departures are held for one band
// and its reach, not for the whole frame (a 24-megapixel frame would hold
// some 300 MB of them).
constexpr std::size_t kBandRows = 256;

using Colours = ColourNoiseBands::Colours;

// Rows [first, end) of `rows` read into `into` from its row `first` on.
void read_colours(const WorkingRows &rows, std::size_t columns, std::size_t first, std::size_t end,
                  Colours &into) {
  parallel_rows(end - first, [&](std::size_t i) {
    const std::size_t y = first + i, at = (y - into.first) * columns;
    const float *v = rows[y].data();
    for (std::size_t x = 0; x < columns; ++x, v += 3) {
      const float m = (v[0] + v[1] + v[2]) / 3.0f;
      into.level[at + x] = m;
      into.red[at + x] = v[0] - m;
      into.green[at + x] = v[1] - m;
    }
  });
}

// The pixel at level `m` given the sums of its counted neighbours' red and
// green departures.
void write_pixel(float *v, float m, float red, float green, float count) {
  const float dr = red / count, dg = green / count;
  v[0] = clamp_working(m + dr);
  v[1] = clamp_working(m + dg);
  v[2] = clamp_working(m - dr - dg);
}

// Pixel `x` of row `y` with its window of rows [up, down] and columns
// [left, right].
void smooth_pixel(const Colours &band, std::size_t columns, std::size_t y, std::size_t x, std::size_t up,
                  std::size_t down, std::size_t left, std::size_t right, float *v) {
  const float m = band.level[(y - band.first) * columns + x];
  float r = 0.0f, g = 0.0f, count = 0.0f;
  for (std::size_t j = up; j <= down; ++j)
    for (std::size_t k = left; k <= right; ++k) {
      const std::size_t at = (j - band.first) * columns + k;
      if (std::abs(band.level[at] - m) > kColourNoiseLevelReach) continue;
      r += band.red[at];
      g += band.green[at];
      count += 1.0f;
    }
  write_pixel(v, m, r, g, count);
}

// One tap of the window for a run of `run` pixels: the neighbours' levels,
// red and green departures at that tap, the pixels' own levels, and the
// sums they add to.
void add_tap(const float *__restrict level, const float *__restrict red, const float *__restrict green,
             const float *__restrict own, float *__restrict red_sum, float *__restrict green_sum,
             float *__restrict count_sum, std::size_t run) {
  for (std::size_t x = 0; x < run; ++x) {
    // 1 for a neighbour within reach, else 0, which adds nothing.
    const float near = std::abs(level[x] - own[x]) <= kColourNoiseLevelReach ? 1.0f : 0.0f;
    red_sum[x] += near * red[x];
    green_sum[x] += near * green[x];
    count_sum[x] += near;
  }
}

// Pixels of an inner run summed together, a tap at a time: few enough that
// their sums and the window's rows under them stay in the nearest cache
// through all the window's taps (a whole row's sums, 72 kB for a
// 24-megapixel frame, went out to the next level and back at every tap).
constexpr std::size_t kSumRun = 128;

// Columns [radius, columns − radius) of row `y`, its window's rows [up, down]:
// the sums of the pixels whose windows lie within the frame's columns, a tap
// at a time across a run of them, so that the compiler runs the pixels side
// by side; each pixel still takes its taps in the order `smooth_pixel` does,
// so the sums are the same to the bit.
KORVEL_WIDE_LOOP void smooth_inner_run(const Colours &band, std::size_t columns, std::size_t y, std::size_t up,
                                       std::size_t down, std::size_t radius, float *v) {
  const std::size_t run = columns - 2 * radius;
  const float *own_row = band.level.data() + (y - band.first) * columns + radius;
  for (std::size_t x0 = 0; x0 < run; x0 += kSumRun) {
    const std::size_t n = std::min(kSumRun, run - x0);
    std::array<float, kSumRun> red{}, green{}, count{};
    const float *own = own_row + x0;
    for (std::size_t j = up; j <= down; ++j)
      for (std::size_t k = 0; k <= 2 * radius; ++k) {
        const std::size_t at = (j - band.first) * columns + x0 + k;
        add_tap(band.level.data() + at, band.red.data() + at, band.green.data() + at, own, red.data(), green.data(),
                count.data(), n);
      }
    for (std::size_t x = 0; x < n; ++x) write_pixel(v + 3 * (x0 + x + radius), own[x], red[x], green[x], count[x]);
  }
}

}  // namespace

std::size_t colour_noise_radius(std::uint64_t shrink) { return shrink <= 1 ? 2 : 1; }

void ColourNoiseBands::Colours::resize(std::size_t pixels) {
  level.resize(pixels);
  red.resize(pixels);
  green.resize(pixels);
}

std::size_t ColourNoiseBands::Colours::end(std::size_t columns) const {
  return first + level.size() / std::max<std::size_t>(columns, 1);
}

ColourNoiseBands::ColourNoiseBands(std::size_t rows, std::size_t columns, std::size_t radius)
    : height_(rows), columns_(columns), radius_(columns == 0 ? 0 : radius) {}

std::size_t ColourNoiseBands::reach() const {
  const std::size_t bottom = std::min(top_ + kBandRows, height_);
  return std::min(bottom + radius_, height_);
}

std::size_t ColourNoiseBands::smooth_next(WorkingRows &rows) {
  KORVEL_CHECK(rows.size() == height_);
  if (done()) return height_;
  const std::size_t top = top_, bottom = std::min(top + kBandRows, height_);
  top_ = bottom;
  if (radius_ == 0) return bottom;
  const std::size_t radius = radius_, columns = columns_, height = height_;
  const std::size_t first = top > radius ? top - radius : 0, end = std::min(bottom + radius, height);
  // The band reads rows [top, end) and changes [top, bottom); the rows above
  // it may be gone.
  for (std::size_t y = top; y < end; ++y) KORVEL_CHECK(rows[y].size() >= columns * 3);

  // A band's colours are read before any of its pixels change; the rows
  // above it have changed already, so theirs come over from the band before,
  // which read them first. The two bands take turns with the same planes,
  // which every band overwrites whole: a frame's bands reuse two allocations
  // instead of taking fresh pages each.
  band_.first = first;
  band_.resize((end - first) * columns);
  const std::size_t kept_end = top == 0 ? first : held_.end(columns);
  if (kept_end > first) {
    const std::size_t from = (first - held_.first) * columns, count = (kept_end - first) * columns;
    for (auto plane : {&Colours::level, &Colours::red, &Colours::green})
      std::copy_n((held_.*plane).begin() + static_cast<std::ptrdiff_t>(from), count, (band_.*plane).begin());
  }
  read_colours(rows, columns, kept_end, end, band_);

  const Colours &band = band_;
  parallel_rows(bottom - top, [&](std::size_t i) {
    const std::size_t y = top + i;
    const std::size_t up = y > radius ? y - radius : 0, down = std::min(y + radius, height - 1);
    float *v = rows[y].data();
    const auto pixel = [&](std::size_t x) {
      smooth_pixel(band, columns, y, x, up, down, x > radius ? x - radius : 0, std::min(x + radius, columns - 1),
                   v + 3 * x);
    };
    if (columns <= 2 * radius) {
      for (std::size_t x = 0; x < columns; ++x) pixel(x);
      return;
    }
    for (std::size_t x = 0; x < radius; ++x) pixel(x);
    smooth_inner_run(band, columns, y, up, down, radius, v);
    for (std::size_t x = columns - radius; x < columns; ++x) pixel(x);
  });
  std::swap(held_, band_);
  return bottom;
}

void smooth_colour_noise(WorkingRows &rows, std::size_t columns, std::size_t radius) {
  if (radius == 0) return;
  ColourNoiseBands bands(rows.size(), columns, radius);
  while (!bands.done()) bands.smooth_next(rows);
}

}  // namespace korvel
