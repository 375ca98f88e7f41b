#pragma once

#include <istream>
#include <ostream>

// A circle held as the coefficients of x^2 + y^2 + a*x + b*y + c = 0, the
// form in which the iris search fits it; centre and radius are derived.
class Circle {
 public:
  Circle() : a(0.0), b(0.0), c(-1.0) {}
  Circle(double a_, double b_, double c_) : a(a_), b(b_), c(c_) {}
  Circle(const Circle &other) = default;
  Circle &operator=(const Circle &other) = default;
  virtual ~Circle() = default;

  static Circle From_Center(double x, double y, double radius);

  // Adding 0 turns the -0 of a zero coefficient into 0, so that an empty
  // record prints its centre as (0, 0).
  double Center_X() const { return -a / 2.0 + 0.0; }
  double Center_Y() const { return -b / 2.0 + 0.0; }
  // -1 when the value under the root is negative.
  double Radius() const;

  void Set_Center(double x, double y);
  void Translate(double dx, double dy);
  int Is_Valid() const;
  // 1 inside, 0 on the circle, -1 outside.
  int Classify_Point(double x, double y) const;
  Circle Grown(double d) const;
  Circle Shrunk(double d) const;

  double a, b, c;
};

std::ostream &operator<<(std::ostream &out, const Circle &circle);
// Reads three label words (ignored) each followed by a real: centre x, centre
// y, radius. On a bad token the stream fails and the circle is unchanged.
std::istream &operator>>(std::istream &in, Circle &circle);
