// One point of a region contour, in cartesian (column, row) or polar form
// about the image origin; the other form and the differences along the
// contour are derived when first asked for and kept.
#pragma once

#include <cmath>
#include <cstdint>

class ContourPoint {
 public:
  static ContourPoint cartesian(std::int32_t x, std::int32_t y) {
    ContourPoint p;
    p.x = x, p.y = y, p.cartesianValid = 1;
    return p;
  }
  static ContourPoint polar(double angle, double radius) {
    ContourPoint p;
    p.angle = angle, p.radius = radius, p.polarValid = 1;
    return p;
  }

  std::int32_t X() {
    makeCartesian();
    return x;
  }
  std::int32_t Y() {
    makeCartesian();
    return y;
  }
  double Angle() {
    makePolar();
    return angle;
  }
  double Radius() {
    makePolar();
    return radius;
  }
  bool operator==(ContourPoint &other) { return X() == other.X() && Y() == other.Y(); }

  std::int32_t tracedIndex = 0;
  std::int32_t x = 0, y = 0;
  double angle = 0.0, radius = 0.0;
  double tangentAngle = 0.0;
  std::uint8_t cartesianValid = 0, polarValid = 0, derivativesValid = 0, tangentValid = 0;
  double dx = 0.0, dy = 0.0, ddx = 0.0, ddy = 0.0;

 private:
  void makeCartesian() {
    if (cartesianValid != 0) return;
    x = static_cast<std::int32_t>(std::cos(angle) * radius);
    y = static_cast<std::int32_t>(radius * std::sin(angle));
    cartesianValid = 1;
  }
  void makePolar() {
    if (polarValid != 0) return;
    radius = std::sqrt(double(x) * x + double(y) * y);
    angle = radius == 0.0 ? 0.0 : std::asin(y / radius);
    polarValid = 1;
  }
};
