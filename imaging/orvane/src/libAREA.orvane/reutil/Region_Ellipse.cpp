#include <algorithm>
#include <cmath>

#include "RE_Ellipse.h"

std::int32_t Region_Ellipse(const JImage8 &image, std::int32_t label, RE_RegionEllipse &ellipse) {
  ellipse = RE_RegionEllipse{};
  if (!image.isUsable()) return 0;
  // Whole-number sums stay exact for any image the 16-bit sizes allow.
  std::int64_t n = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
  for (std::int64_t y = 1; y <= image.height; ++y) {
    const std::uint8_t *row = image.row(static_cast<std::int32_t>(y));
    for (std::int64_t x = 1; x <= image.width; ++x) {
      if (row[x - 1] != label) continue;
      ++n;
      sx += x;
      sy += y;
      sxx += x * x;
      syy += y * y;
      sxy += x * y;
    }
  }
  // Without pixels every moment would be 0 / 0.
  if (n == 0) return 0;
  const double count = static_cast<double>(n);
  const double mx = sx / count, my = sy / count;
  const double vr = syy / count - my * my;
  const double vc = sxx / count - mx * mx;
  const double k = sxy / count - mx * my;
  const double o = std::sqrt(4.0 * k * k + (vc - vr) * (vc - vr));
  ellipse.meanX = mx;
  ellipse.meanY = my;
  ellipse.rowVariance = vr;
  ellipse.columnVariance = vc;
  ellipse.covariance = k;
  // Rounding can leave a thin region's minor term a hair below zero.
  ellipse.major = 2.0 * std::sqrt(2.0) * std::sqrt(std::max(0.0, vc + vr + o));
  ellipse.minor = 2.0 * std::sqrt(2.0) * std::sqrt(std::max(0.0, vr + vc - o));
  // Equal variances without covariance have no major axis: 0 / 0 there.
  if (k == 0.0 && vr == vc) return static_cast<std::int32_t>(n);
  const double t = (vr <= vc) ? -2.0 * k / ((vc - vr) + o) : ((vr - vc) + o) / (-2.0 * k);
  ellipse.angle = -57.29577951308232 * std::atan(t);
  return static_cast<std::int32_t>(n);
}
