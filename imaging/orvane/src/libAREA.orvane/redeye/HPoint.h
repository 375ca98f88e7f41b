#pragma once

// A point (w = 1) or a line u*x + v*y + s = 0 of the plane in homogeneous
// coordinates. Arithmetic runs in long double and is stored as float, so
// that the iris geometry rounds once per operation.
class HPoint {
 public:
  HPoint() : x(0.0f), y(0.0f), w(0.0f) {}
  HPoint(float x_, float y_, float w_) : x(x_), y(y_), w(w_) {}
  HPoint(const HPoint &other) = default;
  HPoint &operator=(const HPoint &other) = default;
  virtual ~HPoint() = default;

  void normalize();
  // The line through two points, or the intersection of two lines.
  HPoint cross(const HPoint &q) const;
  HPoint scaled(float s) const;
  void scale(float s);
  HPoint operator+(const HPoint &q) const;
  HPoint operator-(const HPoint &q) const;
  // Includes the w difference.
  double distance(const HPoint &q) const;

  float x, y, w;
};
