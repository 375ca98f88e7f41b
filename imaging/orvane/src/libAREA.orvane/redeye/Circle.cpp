/*
 * Converts between centre-and-radius and coefficient form, and builds moving, resizing and text
 * input and output on that conversion.
 */
#include "Circle.h"

#include <algorithm>
#include <cmath>

#include "RE_ReadLabel.h"
#include "RE_TextTokens.h"

// Expanding (x - xc)^2 + (y - yc)^2 = r^2 gives the coefficients: centre (3, 4) and radius 2
// become a = -6, b = -8, c = 21.
Circle Circle::From_Center(double x, double y, double radius) {
  return Circle(-2.0 * x, -2.0 * y, x * x + y * y - radius * radius);
}

double Circle::Radius() const {
  const double squared = a * a / 4.0 + b * b / 4.0 - c;
  return squared < 0.0 ? -1.0 : std::sqrt(squared);
}

void Circle::Set_Center(double x, double y) {
  const double squared = a * a / 4.0 + b * b / 4.0 - c;
  // A circle without a real radius stays as it is, so Translate leaves it unmoved too.
  if (squared < 0.0) return;
  *this = From_Center(x, y, std::sqrt(squared));
}

void Circle::Translate(double dx, double dy) { Set_Center(Center_X() + dx, Center_Y() + dy); }

// c is the centre's squared distance from the origin less the squared radius, so c >= 0 also
// demands that the origin is not inside the circle.
int Circle::Is_Valid() const { return (c >= 0.0 && a * a / 4.0 + b * b / 4.0 - c >= 0.0) ? 1 : 0; }

int Circle::Classify_Point(double x, double y) const {
  // v is the point's squared distance from the centre less the squared radius, so the tolerance
  // applies to squares, not to a distance.
  const double v = x * a + y * b + x * x + y * y + c;
  if (std::fabs(v) < 0.0001) return 0;
  return v > 0.0 ? -1 : 1;
}

Circle Circle::Grown(double d) const {
  return From_Center(Center_X(), Center_Y(), std::max(0.0, Radius() + d));
}

Circle Circle::Shrunk(double d) const {
  return From_Center(Center_X(), Center_Y(), std::max(0.0, Radius() - d));
}

std::ostream &operator<<(std::ostream &out, const Circle &circle) {
  out << "xc " << circle.Center_X() << " yc " << circle.Center_Y() << " Radius " << circle.Radius();
  out.flush();
  return out;
}

std::istream &operator>>(std::istream &in, Circle &circle) {
  double values[3] = {0.0, 0.0, 0.0};
  for (double &value : values) {
    if (!RE_ReadLabel(in) || !RE_ReadReal(in, value)) {
      in.setstate(std::ios::failbit);
      return in;
    }
  }
  circle = Circle::From_Center(values[0], values[1], values[2]);
  return in;
}
