#include <cmath>
#include <vector>

#include "CircleFit.h"
#include "IrisCircleSearch.h"

void Refine_Iris_Circle(Circle &refined, const IemTPlane<std::int16_t> &P, const Circle &circle) {
  const std::int32_t xc = irisTrunc(-circle.a / 2.0);
  const std::int32_t yc = irisTrunc(-circle.b / 2.0);
  const float R = irisRadius(circle.a, circle.b, circle.c);
  const IrisSpan rows = irisSpan(yc, R, 0.7f, 1.7f, P.getRows());
  const IrisSpan cols = irisSpan(xc, R, 0.7f, 1.7f, P.getCols());
  std::vector<double> support;
  for (std::int32_t y = rows.from; y < rows.to; ++y) {
    const std::int16_t *d = P.getRow(y);
    const double up = static_cast<double>(yc) - y;
    for (std::int32_t x = cols.from; x < cols.to; ++x) {
      if (d[x] < 0) continue;
      const double dx = static_cast<double>(x) - xc;
      if (std::fabs(std::sqrt(dx * dx + up * up) - R) > 0.7f) continue;
      if (!irisDirectionsAgree(irisRadialIndex(dx, up, kIrisPi), d[x], 22)) continue;
      support.insert(support.end(), {static_cast<double>(x), static_cast<double>(y), 1.0});
    }
  }
  const auto k = static_cast<std::int32_t>(support.size() / 3);
  if (k < 3) {
    refined = Circle();
    return;
  }
  refined = Fit_Circle(IemMatrix(k, 3, support.data()));
}
