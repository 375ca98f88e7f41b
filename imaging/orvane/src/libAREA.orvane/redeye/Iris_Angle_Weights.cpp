/*
 * Fills the weight table with two equal bell curves half a turn apart, each peaking a quarter turn
 * from the eye axis.
 */
#include <cmath>

#include "IrisPairFit.h"

void Iris_Angle_Weights(IrisAngleTable &table, const HPoint &E, const HPoint &O) {
  // The eye axis in hundredths of a radian, folded into 0..314.
  std::int32_t axis = irisTrunc(100.0 * std::atan2(static_cast<double>(O.y) - E.y, static_cast<double>(O.x) - E.x));
  if (axis < 0) axis += 628;
  if (axis > 314) axis -= 314;
  for (std::int32_t i = 0; i <= 628; ++i) {
    std::int32_t t = i - axis;
    if (t < 0) t += 628;
    if (t > 314) t -= 314;
    const double off = t - 157.0;
    // At off 0 this gives 100; at off 157 the bell adds only 0.6, so 13.1 becomes 13.
    table[static_cast<std::size_t>(i)] = static_cast<float>(irisTrunc(87.5 * std::exp(-0.0002 * off * off) + 12.5));
  }
}
