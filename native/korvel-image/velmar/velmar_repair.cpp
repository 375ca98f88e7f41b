/*
 * Rebuilds the visible log-16 values of the listed defect pixels from their surroundings.
 * repair_defects first blurs the infrared and visible planes at three widths, weighted by
 * attenuation, and takes the infrared differences between neighbouring widths as detail bands. For
 * each pixel, reconstruct_pixel then starts from the widest blur, adds the visible detail that the
 * infrared does not explain, and finishes with repeatable grain. The input planes are only read,
 * so pixels can be built in parallel and in any order.
 */
#include "velmar_repair.h"

#include <tbb/parallel_for.h>

#include <algorithm>
#include <cstdlib>

#include "clamped_index.h"
#include "failure.h"

namespace korvel {

namespace {

// Bands recompute the rows they share with their neighbours, so a larger band repeats less work
// but holds more sums at once.
constexpr std::size_t kBandRows = 32;

// Per channel and detail band: (p, q), the span of visible detail that the
// infrared detail can explain.
constexpr double kDetailSpan[3][3][2] = {
    {{1.21, 1.09}, {1.17, 1.08}, {1.04, 0.96}},
    {{1.23, 1.13}, {1.14, 1.05}, {0.93, 0.84}},
    {{1.13, 1.04}, {1.08, 1.02}, {0.97, 0.89}},
};

// At the middle of the grain band, near 51902, an amplitude of 0.015 moves a value by at most
// about 389 units either way.
constexpr double kGrainAmplitude[3] = {0.015, 0.015, 0.025};
constexpr double kGrainLow = 38327.9453125;    // to_log16(655)
constexpr double kGrainHigh = 65475.55078125;  // to_log16(64879)

Plane multiplied(ArrayView2<const float> a, ArrayView2<const float> b) {
  Plane out(a.rows, a.columns);
  auto o = out.view();
  parallel_rows(a.rows, [&](std::size_t y) {
    for (std::size_t x = 0; x < a.columns; ++x) o.at(y, x) = a.at(y, x) * b.at(y, x);
  });
  return out;
}

// In place: plane × reciprocal.
void scale_by(Plane &plane, const Plane &reciprocal) {
  auto p = plane.view();
  auto r = reciprocal.view();
  parallel_rows(plane.rows, [&](std::size_t y) {
    for (std::size_t x = 0; x < plane.columns; ++x) p.at(y, x) *= r.at(y, x);
  });
}

Plane reciprocal_of(const Plane &weight) {
  Plane out(weight.rows, weight.columns);
  auto o = out.view();
  auto w = weight.view();
  parallel_rows(weight.rows, [&](std::size_t y) {
    for (std::size_t x = 0; x < weight.columns; ++x) {
      const float v = w.at(y, x);
      // A zero weight gives 0 instead of infinity, and the floor of 1e-30 keeps the quotient of a
      // tiny weight within float range.
      o.at(y, x) = v > 0.0f ? 1.0f / std::max(v, 1e-30f) : 0.0f;
    }
  });
  return out;
}

// to − from at every pixel.
Plane change(const Plane &from, ArrayView2<const float> to) {
  Plane out(from.rows, from.columns);
  auto o = out.view();
  auto f = from.view();
  parallel_rows(from.rows, [&](std::size_t y) {
    for (std::size_t x = 0; x < from.columns; ++x) o.at(y, x) = to.at(y, x) - f.at(y, x);
  });
  return out;
}

// The part of the visible detail v outside the span the infrared detail
// (with bounds lo..hi) explains: image detail, not defect.
double residual(float v, float lo, float hi, double p, double q) {
  // With lo = hi = 100, p = 1.21 and q = 1.09 the span is 109 to 121, so a detail of 150 leaves 29
  // and one of 115 leaves nothing. Below zero p and q trade places, because the larger factor then
  // gives the lower bound: −100 spans −121 to −109.
  double lower, upper;
  if (hi >= 0.0f) {
    lower = q * lo;
    upper = p * hi;
  } else {
    lower = p * lo;
    upper = q * hi;
  }
  if (lower > v) return v - lower;
  if (upper < v) return v - upper;
  return 0.0;
}

// Mid-tone grain: a parabola over the grain band times the hash fraction.
double grain(double v, float h, double amplitude) {
  // Values outside the band, and NaN, get no grain. The parabola is 1 at the band's middle and 0
  // at its ends, so grain fades out towards both.
  if (!(kGrainLow < v && v < kGrainHigh)) return 0.0;
  const double span = kGrainHigh - kGrainLow;
  const float g = static_cast<float>(
      v * (4.0 / (span * span) * (v - kGrainLow) * (kGrainHigh - v) * (h - 0.5) * amplitude));
  // Grain that would carry the value out of the band is dropped whole, not shortened.
  const double moved = v + g;
  return (kGrainLow < moved && moved < kGrainHigh) ? g : 0.0;
}

}  // namespace

// Entries are a row offset with its first and last column offset, both included. They cover 69
// samples, which the 1/69 in scale_blur has to match.
const Disc &disc_radius4() {
  static const Disc disc{{-4, -2, 2}, {-3, -3, 3}, {-2, -4, 4}, {-1, -4, 4}, {0, -4, 4},
                         {1, -4, 4},  {2, -4, 4},  {3, -3, 3},  {4, -2, 2}};
  return disc;
}

// Covers 3 + 5 + 5 + 5 + 3 = 21 samples, matching the 1/21 in scale_blur.
const Disc &disc_radius2() {
  static const Disc disc{{-2, -1, 1}, {-1, -2, 2}, {0, -2, 2}, {1, -2, 2}, {2, -1, 1}};
  return disc;
}

// Row prefix sums (64-bit, over the row padded with repeated edge values)
// make each kernel row cost one difference. A band of output rows keeps the
// prefix sums of the rows it reaches; each row's sums are the same whichever
// band makes them, so the result does not depend on the split.
Plane disc_mean(ArrayView2<const float> plane, const Disc &disc) {
  // The result is the sum over the disc; the division by its size is left to scale_blur.
  const std::size_t rows = plane.rows, columns = plane.columns;
  Plane out(rows, columns);
  if (plane.empty()) return out;
  std::ptrdiff_t pad = 0, reach = 0;
  for (const DiscRow &k : disc) {
    pad = std::max<std::ptrdiff_t>(pad, std::max(std::abs(k.x0), std::abs(k.x1)));
    reach = std::max<std::ptrdiff_t>(reach, std::abs(k.dy));
  }
  const std::size_t width = columns + 2 * static_cast<std::size_t>(pad) + 1;
  auto o = out.view();
  const std::size_t bands = (rows + kBandRows - 1) / kBandRows;
  parallel_rows(bands, [&](std::size_t band) {
    const std::ptrdiff_t y0 = static_cast<std::ptrdiff_t>(band * kBandRows);
    const std::ptrdiff_t y1 = std::min<std::ptrdiff_t>(y0 + kBandRows, static_cast<std::ptrdiff_t>(rows));
    // Rows 32 to 63 with a reach of 4 need the sums of rows 28 to 67, cut off at the plane's ends.
    const std::ptrdiff_t first = std::max<std::ptrdiff_t>(0, y0 - reach);
    const std::ptrdiff_t last = std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(rows) - 1, y1 - 1 + reach);
    std::vector<double> sums(static_cast<std::size_t>(last - first + 1) * width);
    for (std::ptrdiff_t r = first; r <= last; ++r) {
      double *s = &sums[static_cast<std::size_t>(r - first) * width];
      s[0] = 0.0;
      for (std::size_t t = 1; t < width; ++t)
        s[t] = s[t - 1] + plane.at(static_cast<std::size_t>(r),
                                   clamped_index(static_cast<std::ptrdiff_t>(t) - 1 - pad, columns));
    }
    for (std::ptrdiff_t y = y0; y < y1; ++y) {
      for (std::size_t x = 0; x < columns; ++x) {
        double acc = 0.0;
        for (const DiscRow &k : disc) {
          const std::ptrdiff_t yy = y + k.dy;
          // Kernel rows above or below the plane add nothing, whereas columns repeat the edge. The
          // sum is too small there, but build_pyramid divides by a weight blurred with the same
          // rows missing, so the shortfall cancels.
          if (yy < 0 || yy >= static_cast<std::ptrdiff_t>(rows)) continue;
          const double *s = &sums[static_cast<std::size_t>(yy - first) * width];
          const std::ptrdiff_t xi = static_cast<std::ptrdiff_t>(x);
          // s[i] holds the sum of the first i padded samples, and column x sits at x + pad. With
          // pad 4, x = 0 and offsets −2 to 2 this is s[7] − s[2], five samples.
          acc += s[xi + k.x1 + pad + 1] - s[xi + k.x0 + pad];
        }
        o.at(static_cast<std::size_t>(y), x) = static_cast<float>(acc);
      }
    }
  });
  return out;
}

Plane binomial3(ArrayView2<const float> plane) {
  static constexpr float kTap[3] = {1.0f, 2.0f, 1.0f};
  const std::size_t rows = plane.rows, columns = plane.columns;
  Plane out(rows, columns);
  auto o = out.view();
  parallel_rows(rows, [&](std::size_t y) {
    for (std::size_t x = 0; x < columns; ++x) {
      float acc = 0.0f;
      for (int dy = -1; dy <= 1; ++dy) {
        const std::ptrdiff_t yy = static_cast<std::ptrdiff_t>(y) + dy;
        // Taps outside the plane are left out without rescaling, so a corner gets only 9/16 of the
        // full weight; dividing by the equally blurred weight in build_pyramid makes up for it.
        if (yy < 0 || yy >= static_cast<std::ptrdiff_t>(rows)) continue;
        for (int dx = -1; dx <= 1; ++dx) {
          const std::ptrdiff_t xx = static_cast<std::ptrdiff_t>(x) + dx;
          if (xx < 0 || xx >= static_cast<std::ptrdiff_t>(columns)) continue;
          acc += kTap[dy + 1] * kTap[dx + 1] * 0.0625f *
                 plane.at(static_cast<std::size_t>(yy), static_cast<std::size_t>(xx));
        }
      }
      o.at(y, x) = acc;
    }
  });
  return out;
}

// Level 0 is the widest blur and level 2 the narrowest.
Plane scale_blur(ArrayView2<const float> plane, int level) {
  if (level == 2) return binomial3(plane);
  KORVEL_CHECK(level == 0 || level == 1);
  Plane sum = disc_mean(plane, level == 0 ? disc_radius4() : disc_radius2());
  const float scale = level == 0 ? 0.014492754f : 0.04761905f;  // 1/69, 1/21
  map_samples(sum.view(), [scale](float &v) { v *= scale; });
  return sum;
}

Pyramid build_pyramid(const RepairInput &input) {
  Pyramid pyramid;
  std::array<Plane, 3> reciprocal;
  for (int level = 0; level < 3; ++level) {
    // The weights come first because the infrared and all three visible planes are divided by the
    // same reciprocals.
    pyramid.weight[level] = scale_blur(input.attenuation, level);
    reciprocal[level] = reciprocal_of(pyramid.weight[level]);
  }
  // Each blurred product over the blurred weight: a weighted mean in which
  // every pixel counts by how clean it is.
  auto normalised_levels = [&](ArrayView2<const float> plane, std::array<Plane, 3> &levels) {
    // A clean sample of 60000 at weight 1 and a dusty one of 50000 at 0.02, with equal taps,
    // average to 61000 / 1.02 = 59804, so the dust hardly counts.
    const Plane weighted = multiplied(input.attenuation, plane);
    for (int level = 0; level < 3; ++level) {
      levels[level] = scale_blur(weighted.view(), level);
      scale_by(levels[level], reciprocal[level]);
    }
  };
  normalised_levels(input.infrared, pyramid.infrared);
  for (int c = 0; c < 3; ++c) normalised_levels(input.visible[c], pyramid.visible[c]);
  return pyramid;
}

// An empty lo means detail_bounds made no separate bounds; the detail itself is then both bounds.
float DetailBand::low(std::size_t y, std::size_t x) const {
  return (lo.rows ? lo : detail).view().at(y, x);
}

float DetailBand::high(std::size_t y, std::size_t x) const {
  return (hi.rows ? hi : detail).view().at(y, x);
}

DetailBand detail_bounds(Plane detail, std::int32_t resolution) {
  DetailBand band;
  band.detail = std::move(detail);
  // Read as unsigned, a negative resolution takes this branch too.
  if (static_cast<std::uint32_t>(resolution) > 1600u) {
    // The copies give lo and hi the plane's size before their views are handed over.
    band.lo = band.detail;
    band.hi = band.detail;
    neighbour_min_max(band.detail.view(), band.lo.view(), band.hi.view());
  }
  return band;
}

float hash_fraction(std::size_t row, std::size_t column, std::size_t channel, std::size_t columns) {
  // Four numbers are set aside per pixel, so channels 0 to 3 never share an input. Pixel 5 of row
  // 0 in channel 2 starts from 22. The plane's width enters as well, so a cropped frame gets
  // different grain.
  std::uint64_t z = 4 * (static_cast<std::uint64_t>(row) * columns + column) + channel;
  z = z ^ (z >> 30);
  z = z * 0xbf58476d1ce4e5b9ULL;
  z = z ^ (z >> 27);
  z = z * 0x94d049bb133111ebULL;
  z = z ^ (z >> 31);
  // 24 bits fit a float exactly, so the fraction stays below 1.
  return static_cast<float>(z & 0xffffffULL) / 16777216.0f;
}

std::optional<DefectRecord> reconstruct_pixel(std::size_t y, std::size_t x, const RepairInput &input,
                                              const Pyramid &pyramid,
                                              const std::array<DetailBand, 3> &bands) {
  const float a = input.attenuation.at(y, x);
  // How far the detail of each band, coarse to fine, is trusted. The finest fades with the square
  // of the pixel's own attenuation: 0.5 keeps a quarter of it and 0.02 almost nothing.
  const float u[3] = {std::min(2.0f * pyramid.weight[1].view().at(y, x), 1.0f),
                      pyramid.weight[2].view().at(y, x), a * a};
  const float b = static_cast<float>(input.clear_level);
  const float n0 = pyramid.infrared[0].view().at(y, x);
  float values[3];
  for (int c = 0; c < 3; ++c) {
    const float p0 = pyramid.visible[c][0].view().at(y, x);
    const float p1 = pyramid.visible[c][1].view().at(y, x);
    const float p2 = pyramid.visible[c][2].view().at(y, x);
    const float p3 = input.visible[c].at(y, x);
    // Broad infrared 100 units below the clear level raises the base by 110, and infrared above
    // that level lowers it.
    const float base = p0 + 1.1f * (b - n0);
    const float detail[3] = {1.25f * (p1 - p0), 1.25f * (p2 - p1), 1.25f * (p3 - p2)};
    double e[3];
    for (int k = 0; k < 3; ++k)
      e[k] = residual(detail[k], bands[k].low(y, x), bands[k].high(y, x), kDetailSpan[c][k][0],
                      kDetailSpan[c][k][1]);
    const double v = ((base + e[0] * u[0]) + e[1] * u[1]) + e[2] * u[2];
    const double g = grain(v, hash_fraction(y, x, static_cast<std::size_t>(c), input.attenuation.columns),
                           kGrainAmplitude[c]);
    values[c] = static_cast<float>(v + g);
  }
  // One channel at or below zero, or NaN, drops the whole pixel, which then stays as scanned and
  // unmarked in the mask.
  if (!(values[0] > 0.0f && values[1] > 0.0f && values[2] > 0.0f)) return std::nullopt;
  DefectRecord record{y, x, {}};
  // Blocked light can only darken, so a channel is never set below its scanned value.
  for (int c = 0; c < 3; ++c) record.value[c] = std::max(values[c], input.visible[c].at(y, x));
  return record;
}

std::vector<DefectRecord> repair_defects(const RepairInput &input,
                                         const std::vector<DefectPixel> &pixels) {
  // Saves building the blurs for a frame without defects.
  if (pixels.empty()) return {};
  const Pyramid pyramid = build_pyramid(input);
  std::array<DetailBand, 3> bands;
  // Points into pyramid, which has to stay in place while the loop runs. The bands go from coarse
  // to fine, the order that kDetailSpan and reconstruct_pixel index them by.
  const Plane *previous = &pyramid.infrared[0];
  for (int k = 0; k < 3; ++k) {
    // D(k) = N(k) − N(k − 1), N(3) being the unblurred infrared.
    const ArrayView2<const float> level = k < 2 ? ArrayView2<const float>(pyramid.infrared[k + 1].view())
                                                : input.infrared;
    bands[k] = detail_bounds(change(*previous, level), input.resolution);
    if (k < 2) previous = &pyramid.infrared[k + 1];
  }
  // One slot per pixel lets the tasks write without locks; dropped pixels leave theirs empty.
  std::vector<std::optional<DefectRecord>> built(pixels.size());
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, pixels.size()),
                    [&](const tbb::blocked_range<std::size_t> &r) {
                      for (std::size_t i = r.begin(); i != r.end(); ++i)
                        built[i] = reconstruct_pixel(pixels[i].row, pixels[i].column, input, pyramid, bands);
                    });
  // Collecting in one thread keeps the records in the order of the pixel list, whatever order the
  // tasks finished in.
  std::vector<DefectRecord> records;
  for (const auto &record : built)
    if (record) records.push_back(*record);
  return records;
}

}  // namespace korvel
