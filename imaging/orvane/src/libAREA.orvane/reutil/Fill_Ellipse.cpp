/*
 * Paints an ellipse as a mask: pixels whose RE_EllipseForm() value over D is at most g get the
 * label, all others become 0. Returns the number of pixels inside.
 */
#include "RE_Ellipse.h"

std::int32_t Fill_Ellipse(JImage8 &image, std::int32_t label, double cx, double cy, double p, double q, double k,
                          double g) {
  if (!image.isUsable()) return 0;
  const double D = 4.0 * (p * q - k * k);
  const auto value = static_cast<std::uint8_t>(label);
  std::int32_t count = 0;
  for (std::int32_t y = 1; y <= image.height; ++y) {
    std::uint8_t *row = image.row(y);
    for (std::int32_t x = 1; x <= image.width; ++x) {
      const bool inside = RE_EllipseForm(x, y, cx, cy, p, q, k) / D <= g;
      row[x - 1] = inside ? value : 0;
      count += inside ? 1 : 0;
    }
  }
  return count;
}
