// Automatic levels of the EBP step: a black and a white point per channel from
// the blurred channel histograms, a gain and an offset per channel, and an
// optional three-segment tone curve through a dark and a light point of the
// luminance histogram. The integer planes take the result at once; the float
// planes get the same mapping, unrounded, through `ebp_levels_float`.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "ebp_planes.h"

namespace korvel {

// Black and white points per channel (R, G, B) in 8-bit levels.
struct EbpChannelPoints {
  std::array<std::int32_t, 3> low{};
  std::array<std::int32_t, 3> high{};
  std::array<std::int32_t, 3> black{};
  std::array<std::int32_t, 3> white{};
  std::int32_t avg_high = 0;

  // The red channel's high point lies above the average: the frame leans
  // warm at the top, and the white and light rules treat red apart.
  bool red_high() const { return high[0] > avg_high; }
};

struct EbpGains {
  std::array<double, 3> gain{1.0, 1.0, 1.0};
  std::array<std::int32_t, 3> offset{};
  double contrast_base = 1.0;
};

// The dark and light points of the luminance histogram and the tone curve
// through them when there is room for one.
struct EbpToneCurve {
  std::int32_t dark = 0;
  std::int32_t light = 0;
  bool applied = false;
  std::int32_t dark_out = 0;
  std::int32_t light_out = 0;
  double mid_slope = 1.0;
  double upper_slope = 1.0;
};

using EbpLut8 = std::array<std::int32_t, 256>;
using EbpLut12 = std::vector<std::uint16_t>;  // 4096 entries

// Runs the levels on the planes (changing them in place) and returns a record
// with the levels fields filled. The levels are measured on the whole frame,
// or on the frame less its border when `ebp_base_border` finds film base
// there; the tables are applied to the whole frame either way.
EbpAnalysis ebp_levels(EbpIntPlanes &planes);
// The same with the border test already made (`base_border`: the frame less
// its border is measured).
EbpAnalysis ebp_levels(EbpIntPlanes &planes, bool base_border);

// The width of the border a frame's levels leave out when it holds film base.
inline constexpr std::uint64_t kEbpBaseBorder = 3;

// True when the frame's darkest tones lie on a thin line along its border:
// the border (kEbpBaseBorder pixels wide) alone holds at least the 0.1 % of
// the frame's pixels that set its black points, or as many pixels as an
// eighth of its shorter side when that is fewer, darker than the darkest
// 0.1 % of the frame within it. A frame cut at the very edge of its picture,
// tilted or not, carries such a line of film base, which would otherwise be
// taken for the picture's black. A dark subject reaching the edge does not
// count: its pixels on the border are no darker than those within.
bool ebp_base_border(const EbpIntPlanes &planes);

// A copy of the planes less a border of `inset` pixels on every side; the
// frame must be wider and taller than twice the inset.
EbpIntPlanes ebp_inner_planes(const EbpIntPlanes &planes, std::uint64_t inset);

// The stages, in order.
// Histogram of one channel after a binomial 5 blur of its 8-bit levels.
EbpHistogram ebp_channel_histogram(std::span<const std::int16_t> plane, std::size_t width, std::size_t height);
EbpChannelPoints ebp_channel_points(const std::array<EbpHistogram, 3> &histograms, std::uint64_t pixels);
EbpGains ebp_gains(const EbpChannelPoints &points);
EbpLut8 ebp_levels_lut8(double gain, std::int32_t offset);
EbpHistogram ebp_luminance_histogram(const EbpIntPlanes &planes, const std::array<EbpLut8, 3> &luts);
EbpToneCurve ebp_tone_curve(const EbpHistogram &luminance, std::uint64_t pixels, bool red_high);
// The 12-bit tables, already requantised to levels × 16.
EbpLut12 ebp_levels_lut12(double gain, std::int32_t offset);
EbpLut12 ebp_curve_lut12(double gain, std::int32_t offset, const EbpToneCurve &curve);

// Replaces every sample v by table[min(v, 4095)] (negative samples read entry 0).
void ebp_apply_lut12(std::span<const std::uint16_t> table, std::span<std::int16_t> plane);

// One float sample of a channel through that channel's levels and the curve.
float ebp_levels_float(float x, std::int32_t offset, double gain, const EbpAnalysis &analysis);

}  // namespace korvel
