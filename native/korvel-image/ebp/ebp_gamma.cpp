/*
 * Chooses a gamma from a frame's blurred luminance and applies it to integer or float planes. On
 * the integer route, ebp_neutral_gamma has ebp_estimate_gamma combine the trimmed mean and median
 * of the luminance histogram with an edge measurement, then puts the result onto the planes
 * through two 256-entry tables. ebp_gamma_float computes a closely related curve per pixel and
 * needs the same gamma and contrast gain to match the integer planes. Both routes move a pixel's
 * grey along the curve and scale its colour differences separately.
 */
#include "ebp_gamma.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "ebp_kernels.h"
#include "ebp_measuring_scale.h"
#include "ebp_parallel.h"
#include "failure.h"

namespace korvel {
namespace {

// floor(v) as a table entry; values beyond the 32-bit range saturate and NaN
// reads as 0, so a degenerate contrast gain cannot make the cast undefined.
std::int32_t floor_to_i32(double v) {
  if (std::isnan(v)) return 0;
  const double f = std::floor(v);
  if (f <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
  if (f >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(f);
}

// The pixels that count as edges and the sum of their luminance, rounded to whole levels. Each
// range of pixels fills its own totals, which are then added together.
struct EdgeTotals {
  std::uint64_t count = 0;
  std::uint64_t level_sum = 0;
};

// Film grain survives the luminance blur as a band-pass response over the
// whole frame. A threshold taken from the spread of the response alone moves
// with how much edge the frame holds: on a frame with few strong edges it
// falls into the grain, grain is counted as edges and the estimate follows
// the frame's average level instead (two frames of one grainy scene came out
// at 1.41 and 1.26). The grain's own level is read from the median response,
// which edges, being few, leave alone: the median of |x| of normal noise is
// 0.6745 σ, and a pixel counts as an edge only three of those σ above it.
constexpr double kMedianToSigma = 1.0 / 0.6745;
constexpr double kEdgeOverGrain = 3.0;
// Responses are in units of 1/128 level, so the bins reach about 32 levels. Larger ones share the
// last bin, which leaves the median exact as long as it lies below that bin.
constexpr std::size_t kResponseBins = 4096;

using ResponseHistogram = std::vector<std::uint64_t>;

// The lower median of |response| over n values (the value at rank (n - 1) / 2
// counting from 0), from a histogram of the responses limited to the bins.
double lower_median_response(const ResponseHistogram &bins, std::size_t n) {
  // Four responses 0, 3, 5 and 9 give rank 1 and the median 3. The test for zero keeps n - 1 from
  // wrapping around; with no values the loop finds nothing and the last bin is returned.
  const std::uint64_t rank = n == 0 ? 0 : (static_cast<std::uint64_t>(n) - 1) / 2;
  std::uint64_t below = 0;
  for (std::size_t v = 0; v < bins.size(); ++v) {
    below += bins[v];
    if (below > rank) return static_cast<double>(v);
  }
  return static_cast<double>(bins.size() - 1);
}

}  // namespace

EbpPlane<std::uint16_t> ebp_blurred_luminance(const EbpIntPlanes &planes) {
  const auto width = static_cast<std::size_t>(planes.width), height = static_cast<std::size_t>(planes.height);
  EbpPlane<std::uint16_t> rows(static_cast<std::size_t>(planes.pixels));
  const EbpKernel kernel = ebp_binomial_kernel(5);
  if (width == 0) return rows;
  ebp_for_rows(height, [&](std::size_t y0, std::size_t y1) {
    std::vector<std::int32_t> lum(width), blurred(width);
    for (std::size_t y = y0; y < y1; ++y) {
      const std::size_t base = y * width;
      for (std::size_t x = 0; x < width; ++x) {
        const std::int32_t r = planes.planes[0][base + x] >> 4;
        const std::int32_t g = planes.planes[1][base + x] >> 4;
        const std::int32_t b = planes.planes[2][base + x] >> 4;
        // The added 1 rounds the mean to the nearest level: 100, 101 and 103 give 305 / 3 = 101.
        // Times 128 it becomes 12928, which leaves seven fraction bits for the blur, and level 255
        // becomes 32640, within 16 bits.
        lum[x] = (g + r + b + 1) / 3 * 128;
      }
      ebp_convolve_row(lum, kernel, 4, blurred);
      for (std::size_t x = 0; x < width; ++x) rows[base + x] = static_cast<std::uint16_t>(blurred[x]);
    }
  });
  return ebp_column_pass_u16(rows, width, height, kernel, 4);
}

EbpHistogram ebp_luminance_bins(std::span<const std::uint16_t> y5) {
  return ebp_sum_ranges(
      y5.size(), kEbpChunkPixels, EbpHistogram{},
      [&](std::size_t i0, std::size_t i1, EbpHistogram &bins) {
        // Rounds the seven fraction bits away, so 12928 falls into bin 101. The limit keeps the
        // index inside the table, since a 16-bit value could otherwise reach 512.
        for (std::size_t i = i0; i < i1; ++i) ++bins[std::min<std::size_t>((y5[i] + 64u) >> 7, 255)];
      },
      [](EbpHistogram &into, const EbpHistogram &from) {
        for (std::size_t i = 0; i < into.size(); ++i) into[i] += from[i];
      });
}

std::optional<EbpHistogramCentre> ebp_histogram_centre(const EbpHistogram &bins, std::uint64_t pixels) {
  // The two lowest and the two highest occupied bins are left out.
  std::uint64_t low_count = 0, low_weight = 0;
  // These starting values stand when fewer than two occupied bins are found. A frame of a single
  // level then fails the range test below instead of producing a centre.
  std::int32_t b2 = 254;
  for (std::int32_t k = 0, seen = 0; k <= 254; ++k) {
    const std::uint64_t c = bins[static_cast<std::size_t>(k)];
    low_count += c;
    low_weight += c * static_cast<std::uint64_t>(k);
    if (c != 0 && ++seen == 2) {
      b2 = k;
      break;
    }
  }
  std::uint64_t high_count = 0, high_weight = 0;
  std::int32_t t2 = 0;
  for (std::int32_t k = 255, seen = 0; k >= 0; --k) {
    const std::uint64_t c = bins[static_cast<std::size_t>(k)];
    high_count += c;
    high_weight += c * static_cast<std::uint64_t>(k);
    if (c != 0 && ++seen == 2) {
      t2 = k;
      break;
    }
  }
  // Passing this test also means that the low and high groups cannot overlap, so no pixel is
  // subtracted twice from the rest.
  if (t2 - b2 < 66) return std::nullopt;
  const auto rest = static_cast<std::int64_t>(pixels) - static_cast<std::int64_t>(low_count) -
                    static_cast<std::int64_t>(high_count);
  // Half of the pixels between the two groups, rounded up. With 1000 pixels, 20 in the low group
  // and 30 in the high one, rest is 950 and half is 475. When nothing lies between the groups
  // there is no centre.
  const double half = std::ceil(static_cast<double>(rest) / 2.0);
  if (half < 1.0) return std::nullopt;

  EbpHistogramCentre centre;
  centre.median = 255;
  std::int64_t below = 0;
  std::int64_t weighted = 0;
  for (std::int32_t k = 0; k < 256; ++k) {
    below += static_cast<std::int64_t>(bins[static_cast<std::size_t>(k)]);
    // Signed arithmetic is needed, as the difference is negative until the low group has been
    // passed. In the example above the median is the first level at which the count from black
    // reaches 20 + 475 = 495.
    if (static_cast<double>(below - static_cast<std::int64_t>(low_count)) >= half) {
      centre.median = k;
      break;
    }
  }
  for (std::int32_t k = 0; k < 256; ++k) weighted += static_cast<std::int64_t>(bins[static_cast<std::size_t>(k)]) * k;
  weighted -= static_cast<std::int64_t>(low_weight) + static_cast<std::int64_t>(high_weight);
  centre.mean = static_cast<double>(weighted) / static_cast<double>(std::max<std::int64_t>(rest, 1));
  return centre;
}

// Finds the gamma from the average level of edge pixels. Blurring y5 once more and subtracting it
// leaves almost nothing on flat ground and a large response beside edges. Returns nothing when no
// pixel passes the threshold or the average gives no usable logarithm.
std::optional<double> ebp_edge_gamma(std::span<const std::uint16_t> y5, std::size_t width, std::size_t height) {
  const EbpKernel kernel = ebp_binomial_kernel(3);
  const EbpPlane<std::uint16_t> across = ebp_row_pass_u16(y5, width, height, kernel, 2);
  const EbpPlane<std::uint16_t> y3 = ebp_column_pass_u16(across, width, height, kernel, 2);
  const std::size_t n = y5.size();
  auto diff = [&](std::size_t i) { return static_cast<std::int64_t>(y3[i]) - static_cast<std::int64_t>(y5[i]); };

  const auto squares = ebp_sum_ranges(
      n, kEbpChunkPixels, std::int64_t{0},
      [&](std::size_t i0, std::size_t i1, std::int64_t &m) {
        for (std::size_t i = i0; i < i1; ++i) m += diff(i) * diff(i);
      },
      [](std::int64_t &into, const std::int64_t &from) { into += from; });
  // The spread is taken around zero, without subtracting the mean response. The divisor stays at
  // least 1 for frames of two pixels or fewer.
  const double dof = n <= 2 ? 1.0 : static_cast<double>(n - 1);
  const double sigma = std::sqrt(static_cast<double>(squares) / dof);
  const ResponseHistogram responses = ebp_sum_ranges(
      n, kEbpChunkPixels, ResponseHistogram(kResponseBins),
      [&](std::size_t i0, std::size_t i1, ResponseHistogram &bins) {
        for (std::size_t i = i0; i < i1; ++i)
          ++bins[std::min<std::size_t>(static_cast<std::size_t>(std::abs(diff(i))), kResponseBins - 1)];
      },
      [](ResponseHistogram &into, const ResponseHistogram &from) {
        for (std::size_t v = 0; v < into.size(); ++v) into[v] += from[v];
      });
  const double grain = lower_median_response(responses, n) * kMedianToSigma;
  // The larger threshold wins: a sigma of 100 gives 75, and a median response of 20 gives about 3
  // × 29.65 = 89, so 89 is used. On a flat frame both are 0, and the strict comparison below still
  // counts no pixel.
  const double threshold =
      std::max(static_cast<double>(static_cast<std::int64_t>(sigma * 0.75 + 0.5)), kEdgeOverGrain * grain);

  const EdgeTotals edges = ebp_sum_ranges(
      n, kEbpChunkPixels, EdgeTotals{},
      [&](std::size_t i0, std::size_t i1, EdgeTotals &t) {
        for (std::size_t i = i0; i < i1; ++i)
          if (static_cast<double>(std::abs(diff(i))) > threshold) {
            ++t.count;
            t.level_sum += (static_cast<std::uint64_t>(y5[i]) + 64u) >> 7;
          }
      },
      [](EdgeTotals &into, const EdgeTotals &from) {
        into.count += from.count;
        into.level_sum += from.level_sum;
      });
  if (edges.count == 0) return std::nullopt;
  // The gamma is the exponent that moves the edge average q halfway toward 0.4882, about level
  // 124.5. An average of 80 is moved to about 102, which takes a gamma of about 0.79; an average
  // above 124.5 gives a gamma over 1 and darkens.
  const double q = static_cast<double>(edges.level_sum) / static_cast<double>(edges.count) / 255.0;
  const double ln_q = std::log(q);
  // An average of exactly 255 has the logarithm 0 and would cause a division by zero.
  if (ln_q == 0.0) return std::nullopt;
  return std::log((q + 0.4882) * 0.5) / ln_q;
}

// Up to a mean of 100 the histogram alone decides, from 125 the edge gamma alone, and between them
// the two are mixed linearly: a mean of 110 takes 0.4 of the edge gamma and 0.6 of k. A mean of 0
// would break the logarithms, but ebp_histogram_centre drops the two lowest occupied bins, so its
// mean is at least 2.
double ebp_blend_gamma(double mean, std::int32_t median, double edge_gamma) {
  double j = edge_gamma;
  if (mean < 125.0) {
    const double three_i = static_cast<double>(3 * median);
    // k is the exponent that lifts the mean to a target between itself and 125. Mean 80 and median
    // 70 give the target 335 × 80 / 290 = 92.4 and k of about 0.88; a higher median brings the
    // target closer to the mean.
    const double k = std::log(((three_i + 125.0) * mean / (three_i + mean)) / 255.0) / std::log(mean / 255.0);
    j = mean <= 100.0 ? k : ((mean - 100.0) * j + (125.0 - mean) * k) / 25.0;
  }
  return std::clamp(j, 0.7, 2.0);
}

EbpGammaEstimate ebp_estimate_gamma(const EbpIntPlanes &frame) {
  // A large frame is read at the scale the blurs and the edge test were made for.
  const std::uint64_t factor = ebp_measuring_factor(frame.width, frame.height);
  std::optional<EbpIntPlanes> shrunk;
  if (factor > 1) shrunk = ebp_shrink_planes(frame, factor);
  const EbpIntPlanes &planes = shrunk ? *shrunk : frame;
  const EbpPlane<std::uint16_t> y5 = ebp_blurred_luminance(planes);
  const std::optional<EbpHistogramCentre> centre = ebp_histogram_centre(ebp_luminance_bins(y5), planes.pixels);
  // Too narrow a range of levels leaves the frame's tones alone, with gamma 1.
  if (!centre) return EbpGammaEstimate{1.0, 0.0, 0};
  double j = 1.0;
  // Below 100 the blend ignores the edge gamma, so the costly edge pass is skipped. If the pass
  // finds no edges, j stays 1.
  if (centre->mean >= 100.0) {
    if (auto edge = ebp_edge_gamma(y5, static_cast<std::size_t>(planes.width), static_cast<std::size_t>(planes.height)))
      j = *edge;
  }
  return EbpGammaEstimate{ebp_blend_gamma(centre->mean, centre->median, j), centre->mean, centre->median};
}

EbpGammaTable ebp_gamma_lut(double gamma) {
  EbpGammaTable a{};
  for (std::int32_t i = 0; i < 256; ++i) {
    const double v = std::floor(255.0 * std::pow(static_cast<double>(i) / 255.0, gamma) + 0.5);
    a[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(std::clamp(v, 0.0, 255.0));
  }
  return a;
}

// Gains for colour differences, in units of 1/4096, indexed by the grey after levels. Dividing by
// the contrast gain takes the levels' stretch out of the colour, and t puts back half of the
// slope's departure from 1. With contrast gain 2 and gamma 1 the slope is 2, t is 1.5 and the
// entry is 0.75 × 4096 = 3072.
EbpGammaTable ebp_gamma_gain_lut(double contrast_gain, double gamma) {
  EbpGammaTable b{};
  const double gc_g = std::pow(contrast_gain, gamma);
  for (std::int32_t i = 0; i < 256; ++i) {
    // s is the slope of levels and gamma together at level i.
    const double s = gamma * gc_g * std::pow(static_cast<double>(i) / (255.0 * contrast_gain), gamma - 1.0);
    // At level 0 a gamma below 1 makes the slope infinite; t is then 1.
    const double t = std::isfinite(s) ? 1.0 + (s - 1.0) * 0.5 : 1.0;
    b[static_cast<std::size_t>(i)] = floor_to_i32((1.0 / contrast_gain) * t * 4096.0 + 0.5);
  }
  return b;
}

void ebp_gamma_int(EbpIntPlanes &planes, const EbpGammaTable &gamma_lut, const EbpGammaTable &gain_lut) {
  std::int16_t *r = planes.planes[0].data();
  std::int16_t *g = planes.planes[1].data();
  std::int16_t *b = planes.planes[2].data();
  ebp_for_ranges(static_cast<std::size_t>(planes.pixels), kEbpChunkPixels, [&](std::size_t i0, std::size_t i1) {
    for (std::size_t i = i0; i < i1; ++i) {
      const std::int32_t r8 = r[i] >> 4, g8 = g[i] >> 4, b8 = b[i] >> 4;
      const auto y = static_cast<std::size_t>(std::clamp((r8 + g8 + b8 + 1) / 3, 0, 255));
      const std::int32_t grey = static_cast<std::int32_t>(y);
      auto apply = [&](std::int32_t c8) {
        // The product needs 64 bits because a table entry may be as large as the 32-bit limit.
        // Division truncates toward zero, so opposite differences are treated alike: gain 3686
        // turns 20 into 17 and -20 into -17, where a shift would give -18.
        const std::int64_t colour = static_cast<std::int64_t>(gain_lut[y]) * (c8 - grey) / 4096;
        const std::int64_t out = std::clamp<std::int64_t>(gamma_lut[y] + colour, 0, 255);
        return static_cast<std::int16_t>(out * 16);
      };
      r[i] = apply(r8);
      g[i] = apply(g8);
      b[i] = apply(b8);
    }
  });
}

double ebp_neutral_gamma(EbpIntPlanes &planes, bool fixed_gamma, double contrast_gain, double gamma_limit,
                         const EbpIntPlanes *measured) {
  // gamma_limit is the gamma itself when fixed_gamma is set and an upper bound otherwise. The
  // estimate must be finished before ebp_gamma_int rewrites the planes it may have read.
  const double gamma =
      fixed_gamma ? gamma_limit : std::min(ebp_estimate_gamma(measured != nullptr ? *measured : planes).gamma, gamma_limit);
  ebp_gamma_int(planes, ebp_gamma_lut(gamma), ebp_gamma_gain_lut(contrast_gain, gamma));
  return gamma;
}

void ebp_gamma_float(EbpFloatPlanes &planes, double gamma, double contrast_gain, bool chroma_coring) {
  float *r = planes.planes[0].data();
  float *g = planes.planes[1].data();
  float *b = planes.planes[2].data();
  const double gc_g = std::pow(contrast_gain, gamma);
  ebp_for_ranges(static_cast<std::size_t>(planes.pixels), kEbpChunkPixels, [&](std::size_t i0, std::size_t i1) {
    for (std::size_t i = i0; i < i1; ++i) {
      const float sum = r[i] + g[i] + b[i];
      const double y = static_cast<double>(sum) / 3.0;
      // A negative base with a fractional exponent would give NaN, so the grey starts at 0.
      const double y0 = std::max(y, 0.0);
      const double y_out = 255.0 * std::pow(y0 / 255.0, gamma);
      // Taking the grey as at least 1 keeps the slope from growing without bound near black when
      // gamma is below 1.
      const double s = gamma * gc_g * std::pow(std::max(y, 1.0) / (255.0 * contrast_gain), gamma - 1.0);
      const double k = (0.5 * (std::isfinite(s) ? s - 1.0 : 0.0) + 1.0) / contrast_gain;
      auto apply = [&](float v) {
        // The difference is measured from the old grey and added to the new one. With coring a
        // difference of 0.6 becomes 0.3 and one of 6 becomes 5.5, before k's effect on later
        // pixels is considered separately.
        double d = (static_cast<double>(v) - y0) * k;
        // Small colour differences are halved, larger ones lose half a level.
        if (chroma_coring) d = d - 0.5 * std::clamp(d, -1.0, 1.0);
        return static_cast<float>(std::clamp(y_out + d, 0.0, 255.0));
      };
      r[i] = apply(r[i]);
      g[i] = apply(g[i]);
      b[i] = apply(b[i]);
    }
  });
}

}  // namespace korvel
