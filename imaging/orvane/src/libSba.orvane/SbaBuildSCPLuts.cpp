/*
 * Builds one lookup table per channel from the slopes of a line in the colour axes. The slopes
 * become three channel contrasts, which are limited, scaled by a strength and optionally
 * brightness-weighted; their reciprocals are the gains, and the settings choose how offsets
 * follow. Tables and result are written only once all nine derived values prove finite, so a
 * refusal leaves them untouched.
 */
#include "SbaAxes.h"
#include "SbaCodes.h"
#include "SbaEntries.h"
#include "SbaMath.h"

namespace sba_build_scp_luts {

// Infinity minus itself is NaN, so the second test rejects infinities and the first NaN.
bool finite(double x) { return x == x && x - x == 0.0; }

}  // namespace sba_build_scp_luts

using sba_build_scp_luts::finite;

extern "C" std::int32_t IMA_CDECL SbaBuildSCPLuts(std::int32_t count, std::int32_t gmSlope, std::int32_t gmOffset,
                                                  std::int32_t illSlope, std::int32_t illOffset, std::int32_t dminR,
                                                  std::int32_t dminG, std::int32_t dminB,
                                                  const SbaSCPSettings *settings, double *result,
                                                  std::int16_t *tableR, std::int16_t *tableG, std::int16_t *tableB) {
  const double gs = static_cast<std::int16_t>(gmSlope), is = static_cast<std::int16_t>(illSlope);
  double axis[3];
  SbaAxes::channelsOf(1.0, gs * 0.0001, is * 0.0001, axis);
  // The root of 3 cancels the N factor, so zero slopes give about 1 in each channel. A GM slope of
  // 1000 gives g = 1.141 and r = b = 0.929.
  const double r = SbaAxes::kRoot3 * axis[0], g = SbaAxes::kRoot3 * axis[1], b = SbaAxes::kRoot3 * axis[2];
  const double u = SbaMath::sqrt(r * r + g * g + b * b - r * g - r * b - g * b);
  const double m = settings->limit, l = settings->strength;
  // Shrinks the spread u to the limit: with u = 0.212 and a limit of 0.1, v is 0.471 and g = 1.141
  // becomes 1.067.
  const double v = u >= m ? m / u : 1.0;
  const double c[3] = {r, g, b};
  double c2[3];
  for (int k = 0; k < 3; ++k) {
    const double limited = (c[k] - 1.0) * v + 1.0;
    c2[k] = (limited - 1.0) * l + 1.0;
  }
  // The weights sum to 1, so the contrasts times e have a weighted mean of 1.
  const double e = settings->visualWeighting == 1 ? 1.0 / (0.414 * c2[0] + 0.507 * c2[1] + 0.079 * c2[2]) : 1.0;
  double gain[3], offset[3] = {0.0, 0.0, 0.0};
  for (int k = 0; k < 3; ++k) gain[k] = 1.0 / (c2[k] * e);
  if (settings->offsetOption == 0) {
    double o[3];
    SbaAxes::channelsOf(0.0, static_cast<std::int16_t>(gmOffset), static_cast<std::int16_t>(illOffset), o);
    for (int k = 0; k < 3; ++k) offset[k] = gain[k] * (SbaAxes::kRoot3 * o[k]);
  } else if (settings->offsetOption == 1) {
    const std::int32_t dmin[3] = {static_cast<std::int16_t>(dminR), static_cast<std::int16_t>(dminG),
                                  static_cast<std::int16_t>(dminB)};
    // This offset keeps the minimum in place: gain 1.25 and minimum 200 give offset 50, so entry
    // 200 stays 200 while 600 becomes 700.
    for (int k = 0; k < 3; ++k) offset[k] = (gain[k] - 1.0) * dmin[k];
  }
  // A neutral axis with a limit of 0 (0 / 0), or a brightness weighting
  // that leaves a channel without gain, has no table to give.
  const double values[9] = {gain[0], gain[1], gain[2], offset[0], offset[1], offset[2], u, v, e};
  for (double value : values)
    if (!finite(value)) return kSbaBadArgument;
  std::int16_t *tables[3] = {tableR, tableG, tableB};
  for (std::int32_t index = 0; index < count; ++index) {
    const double i = static_cast<std::int16_t>(index);
    for (int k = 0; k < 3; ++k) {
      double entry = gain[k] * i - offset[k] + 0.5;
      // Clamped before the cast, with the half already added, so entries round to nearest within 0
      // to 4095.
      entry = entry < 0.0 ? 0.0 : entry > 4095.0 ? 4095.0 : entry;
      tables[k][index] = static_cast<std::int16_t>(static_cast<std::int32_t>(entry));
    }
  }
  for (int k = 0; k < 9; ++k) result[k] = values[k];
  return kSbaOk;
}
