#pragma once

#include <cmath>
#include <cstdint>

#include "Circle.h"
#include "IemTPlane.h"
#include "IrisGeometry.h"

// Calls visit(column, row, radial index) for every edge pixel of the plane
// that backs the circle: within distanceTolerance of it, with a direction
// within angleWindow of the radial one. The circle's centre is truncated to
// whole pixels; the box scanned reaches `above` past the radius on the far
// side (the near side: distanceTolerance).
template <class Visit>
void irisVisitSupport(const IemTPlane<std::int16_t> &P, const Circle &circle, double distanceTolerance, double above,
                      std::int32_t angleWindow, double pi, Visit visit) {
  const std::int32_t xc = irisTrunc(-circle.a / 2.0);
  const std::int32_t yc = irisTrunc(-circle.b / 2.0);
  const float R = irisRadius(circle.a, circle.b, circle.c);
  const IrisSpan rows = irisSpan(yc, R, distanceTolerance, above, P.getRows());
  const IrisSpan cols = irisSpan(xc, R, distanceTolerance, above, P.getCols());
  for (std::int32_t y = rows.from; y < rows.to; ++y) {
    const std::int16_t *d = P.getRow(y);
    const double up = static_cast<double>(yc) - y;
    for (std::int32_t x = cols.from; x < cols.to; ++x) {
      if (d[x] < 0) continue;
      const double dx = static_cast<double>(x) - xc;
      if (std::fabs(std::sqrt(dx * dx + up * up) - R) > distanceTolerance) continue;
      const std::int32_t q = irisRadialIndex(dx, up, pi);
      if (irisDirectionsAgree(q, d[x], angleWindow)) visit(x, y, q);
    }
  }
}
