/*
 * Stretches the three channels of a frame to a fuller tonal range with lookup tables built from
 * the frame's own statistics. ebp_levels measures first: blurred histograms give black and white
 * points, those give gains and offsets, and a luminance histogram taken through the gains decides
 * whether a three-segment tone curve is added. A border judged to be film base is left out of the
 * measuring but is still corrected. The tables then overwrite the planes. The returned EbpAnalysis
 * lets ebp_levels_float apply the same kind of mapping to single float samples. Levels run 0..255;
 * plane samples are levels times 16.
 */
#include "ebp_levels.h"

#include <algorithm>
#include <cmath>

#include "ebp_kernels.h"
#include "ebp_parallel.h"
#include "failure.h"

namespace korvel {
namespace {

// A percentile count: N × fraction × 0.01 + 0.5, truncated.
std::uint64_t rank_count(std::uint64_t pixels, double fraction) {
  // The fraction is in percent: 1,000,000 pixels at 0.1 give 1000. Small frames can give 0, as 400
  // pixels at 0.1 do, and the users of the count handle that separately.
  return static_cast<std::uint64_t>(static_cast<double>(pixels) * fraction * 0.01 + 0.5);
}

// Walks up until the running count reaches black_count: with 3 pixels at level 0, none at 1 and 9
// at 2, a count of 10 gives level 2.
std::int32_t low_point(const EbpHistogram &h, std::uint64_t black_count) {
  if (black_count == 0) return 0;
  std::uint64_t total = 0;
  for (std::int32_t i = 0; i < 256; ++i) {
    total += h[static_cast<std::size_t>(i)];
    if (total >= black_count) return i;
  }
  return 255;
}

std::int32_t high_point(const EbpHistogram &h, std::uint64_t white_count) {
  if (white_count == 0) return 255;
  std::uint64_t total = 0;
  for (std::int32_t j = 0; j < 256; ++j) {
    total += h[static_cast<std::size_t>(255 - j)];
    if (total >= white_count) return 255 - j;
  }
  return 0;
}

// Rounds to the nearest whole level and returns it times 16: 100 becomes 6 * 16 = 96. Without the
// cap, values from 4088 up would give 4096, one past the 12-bit range.
std::uint16_t requantise(std::int32_t t) { return static_cast<std::uint16_t>(std::min((t + 8) >> 4, 255) * 16); }

std::uint64_t window_sum(const EbpHistogram &l, std::int32_t b) {
  return l[static_cast<std::size_t>(b - 1)] + l[static_cast<std::size_t>(b)] + l[static_cast<std::size_t>(b + 1)];
}

// A pixel's brightness for the border test: the sum of its 8-bit levels.
std::size_t pixel_level(const EbpIntPlanes &planes, std::size_t i) {
  std::size_t sum = 0;
  for (const auto &plane : planes.planes) sum += static_cast<std::size_t>(std::clamp(plane[i] / 16, 0, 255));
  return sum;
}

}  // namespace

EbpIntPlanes ebp_inner_planes(const EbpIntPlanes &planes, std::uint64_t inset) {
  const auto w = static_cast<std::size_t>(planes.width), h = static_cast<std::size_t>(planes.height);
  const auto k = static_cast<std::size_t>(inset);
  // Both sides must be longer than twice the inset, or these unsigned subtractions wrap;
  // ebp_base_border returns false for frames too small for its own inset.
  EbpIntPlanes inner = ebp_int_planes_new(w - 2 * k, h - 2 * k);
  const std::size_t iw = w - 2 * k;
  for (std::size_t ch = 0; ch < 3; ++ch)
    for (std::size_t y = k; y < h - k; ++y)
      std::copy_n(planes.planes[ch].begin() + static_cast<std::ptrdiff_t>(y * w + k), iw,
                  inner.planes[ch].begin() + static_cast<std::ptrdiff_t>((y - k) * iw));
  return inner;
}

// Finds the level at which the darkest 0.1 percent of the inner pixels is reached, then asks
// whether enough border pixels are darker than that.
bool ebp_base_border(const EbpIntPlanes &planes) {
  const std::uint64_t k = kEbpBaseBorder;
  if (planes.width <= 2 * k || planes.height <= 2 * k) return false;
  const std::uint64_t inner_pixels = (planes.width - 2 * k) * (planes.height - 2 * k);
  // A line of base grows with the frame's side, the black points' count with
  // its area: on a large frame a line along part of one side holds fewer
  // pixels than that count and still drags the black points down. It counts
  // once it runs along an eighth of the shorter side.
  const std::uint64_t line = std::min(planes.width, planes.height) / 8;
  const std::uint64_t border_count = std::min(rank_count(planes.pixels, 0.1), line);
  const std::uint64_t inner_count = rank_count(inner_pixels, 0.1);
  if (border_count == 0 || inner_count == 0) return false;
  std::array<std::uint64_t, 766> inner{}, border{};
  const auto w = static_cast<std::size_t>(planes.width), h = static_cast<std::size_t>(planes.height);
  for (std::size_t y = 0; y < h; ++y) {
    const bool edge_row = y < k || y >= h - k;
    for (std::size_t x = 0; x < w; ++x) {
      const bool on_border = edge_row || x < k || x >= w - k;
      ++(on_border ? border : inner)[pixel_level(planes, y * w + x)];
    }
  }
  std::uint64_t below = 0, total = 0;
  for (std::size_t s = 0; s < inner.size(); ++s) {
    total += inner[s];
    // Leaving before border[s] is added counts only border pixels strictly darker than the inner
    // level. A flat frame ends here with below at 0 and is reported as having no such border.
    if (total >= inner_count) break;
    below += border[s];
  }
  return below >= border_count;
}

EbpHistogram ebp_channel_histogram(std::span<const std::int16_t> plane, std::size_t width, std::size_t height) {
  KORVEL_CHECK(plane.size() == width * height);
  EbpPlane<std::uint8_t> image(plane.size());
  const EbpKernel kernel = ebp_binomial_kernel(5);
  if (width != 0) {
    ebp_for_rows(height, [&](std::size_t y0, std::size_t y1) {
      std::vector<std::int32_t> src(width), dst(width);
      for (std::size_t y = y0; y < y1; ++y) {
        const std::int16_t *row = plane.data() + y * width;
        for (std::size_t x = 0; x < width; ++x) src[x] = static_cast<std::int32_t>(row[x]) >> 4;
        ebp_convolve_row(src, kernel, 4, dst);
        std::uint8_t *out = image.data() + y * width;
        // Samples of 0..4095 became 0..255 above, and weights summing to 16 with a shift of 4 keep
        // that range, so the mask leaves them unchanged.
        for (std::size_t x = 0; x < width; ++x) out[x] = static_cast<std::uint8_t>(dst[x] & 0xFF);
      }
    });
  }
  return ebp_column_histogram(image, width, height);
}

EbpChannelPoints ebp_channel_points(const std::array<EbpHistogram, 3> &histograms, std::uint64_t pixels) {
  EbpChannelPoints p;
  const std::uint64_t black_count = rank_count(pixels, 0.1);
  const std::uint64_t white_count = rank_count(pixels, 0.15);
  for (std::size_t ch = 0; ch < 3; ++ch) {
    p.low[ch] = low_point(histograms[ch], black_count);
    p.high[ch] = high_point(histograms[ch], white_count);
  }
  const auto &low = p.low;
  const auto &high = p.high;
  p.avg_high = (high[0] + high[1] + high[2]) / 3;
  // Highs of 240, 200 and 180 give whites of 247, 237 and 232 in the first branch: green and blue
  // move half way to red, then all move half way to 255. The other branch moves each high half way
  // to the average of 206, giving 223, 203 and 193.
  if (p.red_high()) {
    p.white = {(high[0] + 255) / 2, ((high[1] + high[0]) / 2 + 255) / 2, ((high[2] + high[0]) / 2 + 255) / 2};
  } else {
    p.white = {(p.avg_high + high[0]) / 2, (p.avg_high + high[1]) / 2, (p.avg_high + high[2]) / 2};
  }
  // Such a channel has no usable range. Its white now lies at or below its black, so ebp_gains
  // sees a range of 0 and keeps identity gains for all three channels.
  for (std::size_t ch = 0; ch < 3; ++ch)
    if (low[ch] >= high[ch]) p.white[ch] = high[ch];
  p.black[0] = low[0];
  p.black[2] = low[2];
  // Green's black is the mean of red's and blue's lows, held to its own low: lows of 20, 30, 24
  // give 22, and 40, 30, 44 give 30 instead of 42.
  p.black[1] = high[1] > low[1] ? std::min(((low[0] + low[2]) >> 1) & 0xFF, low[1]) : low[1];
  return p;
}

EbpGains ebp_gains(const EbpChannelPoints &points) {
  EbpGains g;
  std::array<std::int32_t, 3> range{};
  for (std::size_t ch = 0; ch < 3; ++ch) range[ch] = std::max(points.white[ch] - points.black[ch], 0);
  const std::int32_t sum = range[0] + range[1] + range[2];
  // Taken before narrow ranges are widened below, so the order matters. Ranges of 200, 180 and 160
  // give 765 / 540, about 1.417.
  g.contrast_base = sum == 0 ? 1.0 : 765.0 / static_cast<double>(sum);
  const std::int32_t m = std::min({range[0], range[1], range[2]});
  if (m == 0) return g;  // identity gains, zero offsets
  // This limits the gain to 255 / 128, about 1.99. Ranges of 100, 150 and 120 become 128, 192 and
  // 154; the cap of 255 keeps gains from falling below 1.
  if (m < 128) {
    // The narrowest channel is stretched to 128 levels, the others in proportion.
    for (auto &r : range) r = std::min(((m >> 1) + r * 128) / m, 255);
  }
  for (std::size_t ch = 0; ch < 3; ++ch) {
    g.gain[ch] = 255.0 / static_cast<double>(range[ch]);
    g.offset[ch] = points.black[ch];
  }
  return g;
}

EbpLut8 ebp_levels_lut8(double gain, std::int32_t offset) {
  EbpLut8 lut{};
  for (std::int32_t i = 0; i < 256; ++i) {
    const double v = std::floor(gain * static_cast<double>(i - offset) + 0.5);
    lut[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(std::clamp(v, 0.0, 255.0));
  }
  return lut;
}

EbpHistogram ebp_luminance_histogram(const EbpIntPlanes &planes, const std::array<EbpLut8, 3> &luts) {
  const std::int16_t *r = planes.planes[0].data();
  const std::int16_t *g = planes.planes[1].data();
  const std::int16_t *b = planes.planes[2].data();
  auto level = [](const EbpLut8 &lut, std::int16_t sample) {
    return lut[static_cast<std::size_t>(std::clamp(sample / 16, 0, 255))];
  };
  return ebp_sum_ranges(
      static_cast<std::size_t>(planes.pixels), kEbpChunkPixels, EbpHistogram{},
      [&](std::size_t i0, std::size_t i1, EbpHistogram &bins) {
        for (std::size_t i = i0; i < i1; ++i) {
          const std::int32_t s = level(luts[0], r[i]) + level(luts[1], g[i]) + level(luts[2], b[i]);
          // Rounds s / 3 to the nearest integer: 100 gives 33, 101 gives 34, and the largest sum,
          // 765, gives 255.
          ++bins[static_cast<std::size_t>((2 * s + 3) / 6)];
        }
      },
      [](EbpHistogram &into, const EbpHistogram &from) {
        for (std::size_t i = 0; i < into.size(); ++i) into[i] += from[i];
      });
}

EbpToneCurve ebp_tone_curve(const EbpHistogram &luminance, std::uint64_t pixels, bool red_high) {
  EbpToneCurve c;
  const std::uint64_t threshold = static_cast<std::uint64_t>(static_cast<double>(pixels) * 0.06 * 0.03 + 0.5);
  // If no window holds enough pixels, dark stays 255 or light stays 3, and either one fails the
  // spacing test below, so no curve is applied.
  c.dark = 255;
  for (std::int32_t b = 3; b <= 254; ++b)
    if (window_sum(luminance, b) >= threshold) {
      c.dark = b;
      break;
    }
  const std::uint64_t light_threshold = red_high ? threshold >> 1 : threshold;
  c.light = 3;
  for (std::int32_t b = 252; b >= 4; --b)
    if (window_sum(luminance, b) >= light_threshold) {
      c.light = b;
      break;
    }
  // No curve when the tones already reach both ends or lie too close together: dark 40 with light
  // 100 is rejected because 103.75 exceeds 100.
  if ((c.light > 249 && c.dark < 6) || static_cast<double>(c.dark) + 63.75 > static_cast<double>(c.light)) return c;
  c.applied = true;
  c.dark_out = c.dark <= 5 ? c.dark : (2 * c.dark) / 3;
  c.light_out = red_high ? (3 * c.light + 255) >> 2 : (c.light + 255) / 2;
  const double dark16 = 16.0 * c.dark, light16 = 16.0 * c.light;
  const double dark_out16 = 16.0 * c.dark_out, light_out16 = 16.0 * c.light_out;
  // Dark 30 moves to 20 and light 200 to 227 without red_high, so the middle slope is 207 / 170,
  // about 1.22, and the upper one 28 / 55, about 0.51. The upper segment ends at 4080, which maps
  // to itself.
  c.mid_slope = light16 > dark16 ? (light_out16 - dark_out16) / (light16 - dark16) : 1.0;
  c.upper_slope = light16 > 4079.0 ? 1.0 : (4080.0 - light_out16) / (4080.0 - light16);
  return c;
}

EbpLut12 ebp_levels_lut12(double gain, std::int32_t offset) {
  EbpLut12 lut(4096);
  for (std::int32_t v = 0; v < 4096; ++v) {
    // No 0.5 is added because requantise does the rounding: gain 1.5, offset 20 and v = 1000 give
    // 1020, stored as 1024.
    const double t = std::floor(gain * static_cast<double>(v - 16 * offset));
    lut[static_cast<std::size_t>(v)] = requantise(static_cast<std::int32_t>(std::clamp(t, 0.0, 4095.0)));
  }
  return lut;
}

EbpLut12 ebp_curve_lut12(double gain, std::int32_t offset, const EbpToneCurve &curve) {
  EbpLut12 lut(4096);
  const double dark = curve.dark, light = curve.light;
  const double dark_out = curve.dark_out, light_out = curve.light_out;
  const double upper = curve.light > 254 ? 1.0 : (255.0 - light_out) / (255.0 - light);
  for (std::int32_t v = 0; v < 4096; ++v) {
    // h is a level with its fraction kept. With the curve 30 to 20 and 200 to 227, h = 15 gives
    // 10, h = 100 about 105.2 and h = 220 about 237.2. Samples below the offset make h negative
    // and end at 0.
    double h = gain * (static_cast<double>(v) / 16.0 - static_cast<double>(offset));
    if (h < dark) {
      if (curve.dark != 0) h = h * dark_out / dark;
    } else if (h > light) {
      h = (h - light) * upper + light_out;
    } else {
      h = (h - dark) * curve.mid_slope + dark_out;
    }
    const double level = std::clamp(std::floor(h + 0.5), 0.0, 255.0);
    lut[static_cast<std::size_t>(v)] = requantise(static_cast<std::int32_t>(level) * 16);
  }
  return lut;
}

void ebp_apply_lut12(std::span<const std::uint16_t> table, std::span<std::int16_t> plane) {
  KORVEL_CHECK(table.size() == 4096);
  ebp_for_ranges(plane.size(), kEbpChunkPixels, [&](std::size_t i0, std::size_t i1) {
    for (std::size_t i = i0; i < i1; ++i) {
      const std::int32_t v = std::clamp<std::int32_t>(plane[i], 0, 4095);
      plane[i] = static_cast<std::int16_t>(table[static_cast<std::size_t>(v)]);
    }
  });
}

float ebp_levels_float(float x, std::int32_t offset, double gain, const EbpAnalysis &a) {
  // x and the result are on the 0..255 scale, while v is on the 12-bit scale of the curve's
  // fields. Unlike the tables, this does not round to whole levels.
  double v = (static_cast<double>(x) - static_cast<double>(offset)) * gain * 16.0;
  if (a.curve_applied != 0) {
    if (v < a.dark16) {
      if (a.dark16 != 0.0) v = v * a.dark_out16 / a.dark16;
    } else if (v <= a.light16) {
      v = a.dark_out16 + (v - a.dark16) * a.mid_slope;
    } else {
      v = a.light_out16 + (v - a.light16) * a.upper_slope;
    }
  }
  return static_cast<float>(std::clamp(v * 0.0625, 0.0, 255.0));
}

EbpAnalysis ebp_levels(EbpIntPlanes &planes) { return ebp_levels(planes, ebp_base_border(planes)); }

EbpAnalysis ebp_levels(EbpIntPlanes &planes, bool base_border) {
  // A line of film base along the border is no part of the picture: the
  // levels are measured within it.
  EbpIntPlanes inner;
  if (base_border) inner = ebp_inner_planes(planes, kEbpBaseBorder);
  // Without a border this refers to planes itself, which the last loop overwrites, so all
  // measuring must be finished before ebp_apply_lut12 runs.
  const EbpIntPlanes &measured = inner.pixels != 0 ? inner : planes;
  const auto w = static_cast<std::size_t>(measured.width), h = static_cast<std::size_t>(measured.height);
  std::array<EbpHistogram, 3> histograms{};
  for (std::size_t ch = 0; ch < 3; ++ch) histograms[ch] = ebp_channel_histogram(measured.planes[ch], w, h);
  const EbpChannelPoints points = ebp_channel_points(histograms, measured.pixels);
  const EbpGains gains = ebp_gains(points);
  std::array<EbpLut8, 3> luts8{};
  // These tables only feed the luminance histogram, so the curve is chosen from the tones as they
  // stand after the gains.
  for (std::size_t ch = 0; ch < 3; ++ch) luts8[ch] = ebp_levels_lut8(gains.gain[ch], gains.offset[ch]);
  const EbpToneCurve curve =
      ebp_tone_curve(ebp_luminance_histogram(measured, luts8), measured.pixels, points.red_high());

  EbpAnalysis a;
  a.curve_applied = curve.applied ? 1 : 0;
  if (curve.applied) {
    a.dark16 = 16.0 * curve.dark;
    a.light16 = 16.0 * curve.light;
    a.dark_out16 = 16.0 * curve.dark_out;
    a.light_out16 = 16.0 * curve.light_out;
    a.mid_slope = curve.mid_slope;
    a.upper_slope = curve.upper_slope;
  }
  a.curve_slope = curve.applied ? curve.mid_slope : 1.0;
  a.contrast_gain = gains.contrast_base * a.curve_slope;
  a.gain_r = gains.gain[0];
  a.gain_g = gains.gain[1];
  a.gain_b = gains.gain[2];
  a.black_r = points.black[0];
  a.black_g = points.black[1];
  a.black_b = points.black[2];
  a.white_r = points.white[0];
  a.white_g = points.white[1];
  a.white_b = points.white[2];
  a.dark = curve.dark;
  a.light = curve.light;
  // Offsets can differ from the black points: with identity gains they stay zero while black_r and
  // its siblings keep the measured values.
  a.offset_r = gains.offset[0];
  a.offset_g = gains.offset[1];
  a.offset_b = gains.offset[2];

  for (std::size_t ch = 0; ch < 3; ++ch) {
    const EbpLut12 table = curve.applied ? ebp_curve_lut12(gains.gain[ch], gains.offset[ch], curve)
                                         : ebp_levels_lut12(gains.gain[ch], gains.offset[ch]);
    ebp_apply_lut12(table, planes.planes[ch]);
  }
  return a;
}

}  // namespace korvel
