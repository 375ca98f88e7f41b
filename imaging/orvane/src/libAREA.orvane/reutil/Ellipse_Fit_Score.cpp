#include <cmath>

#include "RE_Ellipse.h"

double Ellipse_Fit_Score(const JImage8 &image, std::int32_t label, double cx, double cy, double p, double q,
                         double k) {
  if (!image.isUsable()) return 0.0;
  const double determinant = p * q - k * k;
  // 4 pi: the area of the ellipse whose half-axes are twice the deviations.
  const double area = 12.566370614359172 * std::sqrt(determinant);
  std::int64_t n = 0, inside = 0;
  for (std::int32_t y = 1; y <= image.height; ++y) {
    const std::uint8_t *row = image.row(y);
    for (std::int32_t x = 1; x <= image.width; ++x) {
      if (row[x - 1] != label) continue;
      ++n;
      if (RE_EllipseForm(x, y, cx, cy, p, q, k) / (4.0 * determinant) <= 1.0) ++inside;
    }
  }
  // A negative determinant is no ellipse either: its area is not a number.
  if (n == 0 || !(area > 0.0)) return 0.0;
  const double i = static_cast<double>(inside);
  const double score = 0.5 * (i / static_cast<double>(n) + i / area);
  return score > 1.0 ? 1.0 : score;
}
