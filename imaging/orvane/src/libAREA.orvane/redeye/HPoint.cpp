/*
 * Implements the homogeneous point and line arithmetic, widening the operands and narrowing each
 * result once. Operations treat w like the other coordinates, so a sum of points needs scaling or
 * normalizing before use as a point.
 */
#include "HPoint.h"

#include <cmath>

namespace HPointFile {
using Wide = long double;
inline float narrow(Wide v) { return static_cast<float>(v); }
}  // namespace HPointFile

void HPoint::normalize() {
  using HPointFile::Wide;
  // A w near 0, as from crossing parallel lines, is left alone, so w is not guaranteed to be 1
  // afterwards.
  if (std::fabs(static_cast<Wide>(w)) > static_cast<Wide>(0.00001)) {
    x = HPointFile::narrow(static_cast<Wide>(x) / w);
    y = HPointFile::narrow(static_cast<Wide>(y) / w);
    w = 1.0f;
  }
}

HPoint HPoint::cross(const HPoint &q) const {
  using HPointFile::Wide;
  using HPointFile::narrow;
  // Lines x = 2, or (1, 0, -2), and y = 3, or (0, 1, -3), cross at (2, 3, 1).
  return HPoint(narrow(static_cast<Wide>(y) * q.w - static_cast<Wide>(q.y) * w),
                narrow(static_cast<Wide>(w) * q.x - static_cast<Wide>(q.w) * x),
                narrow(static_cast<Wide>(x) * q.y - static_cast<Wide>(y) * q.x));
}

HPoint HPoint::scaled(float s) const {
  HPoint result(*this);
  result.scale(s);
  return result;
}

void HPoint::scale(float s) {
  using HPointFile::Wide;
  x = HPointFile::narrow(static_cast<Wide>(s) * x);
  y = HPointFile::narrow(static_cast<Wide>(s) * y);
  w = HPointFile::narrow(static_cast<Wide>(s) * w);
}

HPoint HPoint::operator+(const HPoint &q) const {
  using HPointFile::Wide;
  using HPointFile::narrow;
  return HPoint(narrow(static_cast<Wide>(x) + q.x), narrow(static_cast<Wide>(y) + q.y),
                narrow(static_cast<Wide>(w) + q.w));
}

HPoint HPoint::operator-(const HPoint &q) const {
  using HPointFile::Wide;
  using HPointFile::narrow;
  return HPoint(narrow(static_cast<Wide>(x) - q.x), narrow(static_cast<Wide>(y) - q.y),
                narrow(static_cast<Wide>(w) - q.w));
}

double HPoint::distance(const HPoint &q) const {
  using HPointFile::Wide;
  const Wide dx = static_cast<Wide>(x) - q.x;
  const Wide dy = static_cast<Wide>(y) - q.y;
  // Zero for two normalized points, which leaves their plain distance.
  const Wide dw = static_cast<Wide>(w) - q.w;
  return static_cast<double>(std::sqrt(dx * dx + dy * dy + dw * dw));
}
