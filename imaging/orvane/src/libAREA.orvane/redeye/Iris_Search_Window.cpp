#include <algorithm>

#include "IrisPairFit.h"
#include "RE_Parameters.h"

void Iris_Search_Window(HPoint &lo, HPoint &hi, const RE_Parameters &parameters, const HPoint &E, const HPoint &O) {
  // Kept tight around the eye, the circle cannot overgrow onto the lids.
  const bool tight = parameters.Iris_preventOvergrow != 0;
  const auto inside = static_cast<float>(tight ? parameters.Iris_updown : parameters.Iris_inside);
  const auto outside = static_cast<float>(tight ? parameters.Iris_updown : parameters.Iris_outside);
  const auto updown = static_cast<float>(parameters.Iris_updown);
  const HPoint D = O - E;
  // Swapped rather than rotated: both signs are used, so the box is the same.
  const HPoint across(D.y, D.x, 1.0f);
  const HPoint corners[] = {E - D.scaled(outside), E + D.scaled(inside), E + across.scaled(updown),
                            E - across.scaled(updown)};
  lo = HPoint(corners[0].x, corners[0].y, 1.0f);
  hi = lo;
  for (const HPoint &p : corners) {
    lo.x = std::min(lo.x, p.x);
    lo.y = std::min(lo.y, p.y);
    hi.x = std::max(hi.x, p.x);
    hi.y = std::max(hi.y, p.y);
  }
}
