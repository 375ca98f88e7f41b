// AST: tone curve on the neutral, colour differences scaled by the curve's
// local slope.
#include "ast.h"

#include <algorithm>
#include <cmath>

#include "failure.h"

namespace korvel {
namespace {

constexpr std::size_t kCurveEntries = 4096;

// Turns each entry's local slope into a fixed-point gain, in three passes: central differences,
// filling of the ends, then the knee function.
template <typename Curve>
std::vector<std::int32_t> gain_table(const AstParams &params, std::span<const Curve> curve) {
  KORVEL_CHECK(curve.size() >= kCurveEntries);
  // The cap at 2047 leaves at least the centres 2047 and 2048 with both neighbours inside the
  // table, so the end fills below have a computed slope to copy.
  std::size_t h = params.half_width == 0 ? 1 : static_cast<std::size_t>(std::min<std::uint64_t>(params.half_width, 2047));

  // The curve's slope over 2h entries, quantised.
  std::vector<std::uint64_t> slopes(kCurveEntries, 0);
  for (std::size_t i = h; i + h <= kCurveEntries - 1; ++i) {
    double s = (static_cast<double>(curve[i + h]) - static_cast<double>(curve[i - h])) /
               static_cast<double>(2 * h);
    s = std::min(std::max(s, static_cast<double>(params.slope_min)), static_cast<double>(params.slope_max));
    // The absolute value gives a falling curve the gain of a rising one. With a scale of 500, a
    // slope of 1.2345 is stored as 617 and read back as 1.234.
    slopes[i] = static_cast<std::uint64_t>(std::fabs(s) * params.slope_scale + 0.5);
  }
  for (std::size_t i = 0; i < h; ++i) slopes[i] = slopes[h];
  for (std::size_t i = kCurveEntries - h; i < kCurveEntries; ++i) slopes[i] = slopes[kCurveEntries - 1 - h];

  // Gain 1 at the knee; below it linear, above it compressed.
  const double knee = params.knee;
  std::vector<std::int32_t> gains(kCurveEntries);
  for (std::size_t i = 0; i < kCurveEntries; ++i) {
    const double e = static_cast<double>(slopes[i]) / static_cast<double>(params.slope_scale);
    // With the default parameters a slope of 0.5 gives 0.75 and a slope of 2 gives 2 / 1.5 =
    // 1.333; both branches meet at the knee, so the gain has no jump there.
    const double g = e >= knee ? e * knee / (e + (knee - e) * static_cast<double>(params.high_blend))
                               : (e - knee) * static_cast<double>(params.low_factor) + knee;
    const float gf = static_cast<float>(g);
    gains[i] = static_cast<std::int32_t>(gf * 16384.0f + 0.5f);
  }
  return gains;
}

// Working value to the nearest whole number (halves up), as the pipeline's
// other integer steps do: v + 0.5 in single precision, truncated toward zero.
std::int32_t to_integer(float v) { return static_cast<std::int32_t>(v + 0.5f); }

template <typename Curve>
void apply_row(std::span<float> row, std::span<const Curve> curve, std::span<const std::int32_t> gains) {
  KORVEL_CHECK(curve.size() >= kCurveEntries && gains.size() >= kCurveEntries);
  // Works in place; an incomplete pixel at the end of the row is left as it is.
  for (std::size_t p = 0; p + 3 <= row.size(); p += 3) {
    const std::int32_t c[3] = {to_integer(row[p]), to_integer(row[p + 1]), to_integer(row[p + 2])};
    // 21845 / 65536 stands in for a third, and 32768 rounds: a sum of 300 gives 100.
    std::int64_t m = ((static_cast<std::int64_t>(c[0]) + c[1] + c[2]) * 21845 + 32768) >> 16;
    // m indexes both tables, so it must stay within 0..4095 even when the channels do not.
    m = std::clamp<std::int64_t>(m, 0, 4095);
    const std::int64_t neutral = curve[static_cast<std::size_t>(m)];
    const std::int64_t gain = gains[static_cast<std::size_t>(m)];
    for (int ch = 0; ch < 3; ++ch) {
      // 8192 is half a unit of the 14 fraction bits. A channel 100 above m with gain 12288 (0.75)
      // lands 75 above the curve's value; a grey pixel within range gets exactly that value.
      std::int64_t out = neutral + (((c[ch] - m) * gain + 8192) >> 14);
      out = std::max<std::int64_t>(out, 0);
      row[p + static_cast<std::size_t>(ch)] = std::min(static_cast<float>(out), 4095.0f);
    }
  }
}

}  // namespace

std::vector<std::int32_t> ast_gain_table(const AstParams &params, std::span<const std::int16_t> curve) {
  return gain_table(params, curve);
}
std::vector<std::int32_t> ast_gain_table(const AstParams &params, std::span<const std::uint16_t> curve) {
  return gain_table(params, curve);
}

void apply_ast_row(std::span<float> row, std::span<const std::int16_t> curve,
                   std::span<const std::int32_t> gains) {
  apply_row(row, curve, gains);
}
void apply_ast_row(std::span<float> row, std::span<const std::uint16_t> curve,
                   std::span<const std::int32_t> gains) {
  apply_row(row, curve, gains);
}

}  // namespace korvel
