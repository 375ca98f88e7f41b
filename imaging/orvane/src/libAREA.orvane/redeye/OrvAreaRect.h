// The rectangle of a corrected eye or eye pair, kept by the automatic
// red-eye analysis as fractions of the analysed image: left, the larger
// vertical coordinate, right, the smaller vertical coordinate.
#pragma once

class OrvAreaRect {
 public:
  OrvAreaRect() = default;
  OrvAreaRect(float left, float top, float right, float bottom) : left(left), top(top), right(right), bottom(bottom) {}
  OrvAreaRect(const OrvAreaRect &) = default;
  OrvAreaRect &operator=(const OrvAreaRect &other);

  // Afterwards left <= right and bottom <= top.
  void normalise();
  // The smallest rectangle holding both (both normalised beforehand).
  void unite(const OrvAreaRect &other);

  bool operator==(const OrvAreaRect &other) const {
    return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
  }

  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
};
