/*
 * Copies, orders and merges rectangles whose top is the larger vertical value, so unite takes the
 * maximum for top and the minimum for bottom.
 */
#include "OrvAreaRect.h"

#include <algorithm>
#include <utility>

OrvAreaRect &OrvAreaRect::operator=(const OrvAreaRect &other) {
  if (this == &other) return *this;
  left = other.left;
  top = other.top;
  right = other.right;
  bottom = other.bottom;
  return *this;
}

void OrvAreaRect::normalise() {
  if (right < left) std::swap(left, right);
  // A top of 0.2 and bottom of 0.6 trade places.
  if (bottom > top) std::swap(top, bottom);
}

void OrvAreaRect::unite(const OrvAreaRect &other) {
  left = std::min(left, other.left);
  top = std::max(top, other.top);
  right = std::max(right, other.right);
  bottom = std::min(bottom, other.bottom);
}
