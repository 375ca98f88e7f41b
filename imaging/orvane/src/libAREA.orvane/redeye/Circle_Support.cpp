#include <cmath>

#include "CircleFit.h"

namespace Circle_SupportFile {
// Not pi to full precision: the support's radial index uses this value.
constexpr double kPi = 3.14159265;
}  // namespace Circle_SupportFile

float Circle_Support(const IemTPlane<std::int16_t> &P, const Circle &circle, const IrisAngleTable &table, float u,
                     float t) {
  const std::int32_t w = irisTrunc(u * 250.0f + 0.5f);
  const std::int32_t cy = irisTrunc(-circle.b / 2.0);
  const std::int32_t cx = irisTrunc(-circle.a / 2.0);
  const float R = irisRadius(circle.a, circle.b, circle.c);
  const IrisSpan rows = irisSpan(cy, R, t, t + 1.0, P.getRows());
  const IrisSpan cols = irisSpan(cx, R, t, t + 1.0, P.getCols());
  std::int32_t sum = 0;
  for (std::int32_t y = rows.from; y < rows.to; ++y) {
    const std::int16_t *d = P.getRow(y);
    const double up = static_cast<double>(cy) - y;
    for (std::int32_t x = cols.from; x < cols.to; ++x) {
      if (d[x] < 0) continue;
      const double dx = static_cast<double>(x) - cx;
      if (std::fabs(std::sqrt(dx * dx + up * up) - R) > t) continue;
      const std::int32_t q = irisRadialIndex(dx, up, Circle_SupportFile::kPi);
      if (irisDirectionsAgree(q, d[x], w)) sum += irisTrunc(table[static_cast<std::size_t>(q)]);
    }
  }
  return static_cast<float>(sum);
}
