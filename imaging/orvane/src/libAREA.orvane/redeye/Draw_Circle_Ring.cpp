/*
 * Paints a ring of half-width hw around a circle by testing the pixels of its clipped bounding box
 * against a grown and a shrunk copy of the circle. A picture without samples or an invalid circle
 * is left untouched.
 */
#include <algorithm>

#include "IrisGeometry.h"
#include "RE_Marks.h"

template <class T>
void Draw_Circle_Ring(JImage<T> &picture, const Circle &circle, float hw, std::int16_t R, std::int16_t G,
                      std::int16_t B) {
  if (picture.samples == nullptr || circle.Is_Valid() == 0) return;
  const double xc = circle.Center_X();
  const double yc = circle.Center_Y();
  const double r = circle.Radius();
  // 0-based positions 1 .. size - 1: position p is sample p + 1.
  const std::int32_t fromX = std::max(irisTrunc(xc - r - hw), 1);
  // The extra 1.0 keeps truncation from cutting off the far edge: centre 50, radius 10 and hw 0.7
  // scan 39 to 61.
  const std::int32_t toX = std::min<std::int32_t>(irisTrunc(xc + r + hw + 1.0), picture.width - 1);
  const std::int32_t fromY = std::max(irisTrunc(yc - r - hw), 1);
  const std::int32_t toY = std::min<std::int32_t>(irisTrunc(yc + r + hw + 1.0), picture.height - 1);
  const Circle outer = circle.Grown(hw);
  const Circle inner = circle.Shrunk(hw);
  const std::int16_t colour[3] = {R, G, B};
  // Planes beyond the third keep their values, and a one-plane picture takes R alone.
  const std::int32_t planes = std::min<std::int32_t>(picture.planes, 3);
  for (std::int32_t y = fromY; y <= toY; ++y)
    for (std::int32_t x = fromX; x <= toX; ++x) {
      // A pixel is painted when it is inside the outer circle and outside the inner one.
      if (outer.Classify_Point(x, y) != 1 || inner.Classify_Point(x, y) != -1) continue;
      for (std::int32_t p = 1; p <= planes; ++p) picture.at(x + 1, y + 1, p) = static_cast<T>(colour[p - 1]);
    }
}

template void Draw_Circle_Ring<std::uint8_t>(JImage<std::uint8_t> &, const Circle &, float, std::int16_t,
                                             std::int16_t, std::int16_t);
template void Draw_Circle_Ring<std::int16_t>(JImage<std::int16_t> &, const Circle &, float, std::int16_t,
                                             std::int16_t, std::int16_t);
