/*
 * Refits a circle to the points irisVisitSupport finds around a first one, passed on as rows of x,
 * y, 1. Fewer than three cannot determine a circle and give a default Circle.
 */
#include <vector>

#include "CircleFit.h"
#include "IrisCircleSearch.h"
#include "IrisSupport.h"

void Refine_Iris_Circle(Circle &refined, const IemTPlane<std::int16_t> &P, const Circle &circle) {
  std::vector<double> support;
  irisVisitSupport(P, circle, 0.7f, 1.7f, 22, kIrisPi, [&](std::int32_t x, std::int32_t y, std::int32_t) {
    support.insert(support.end(), {static_cast<double>(x), static_cast<double>(y), 1.0});
  });
  const auto k = static_cast<std::int32_t>(support.size() / 3);
  if (k < 3) {
    refined = Circle();
    return;
  }
  refined = Fit_Circle(IemMatrix(k, 3, support.data()));
}
