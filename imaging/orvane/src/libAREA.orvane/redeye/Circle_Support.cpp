#include "CircleFit.h"
#include "IrisSupport.h"

namespace Circle_SupportFile {
// Not pi to full precision: the support's radial index uses this value.
constexpr double kPi = 3.14159265;
}  // namespace Circle_SupportFile

float Circle_Support(const IemTPlane<std::int16_t> &P, const Circle &circle, const IrisAngleTable &table, float u,
                     float t) {
  const std::int32_t w = irisTrunc(u * 250.0f + 0.5f);
  std::int32_t sum = 0;
  irisVisitSupport(P, circle, t, t + 1.0, w, Circle_SupportFile::kPi, [&](std::int32_t, std::int32_t, std::int32_t q) {
    sum += irisTrunc(table[static_cast<std::size_t>(q)]);
  });
  return static_cast<float>(sum);
}
