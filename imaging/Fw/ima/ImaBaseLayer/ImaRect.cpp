/*
 * Does the geometry on rectangles whose right and bottom edges are inclusive, which is why sizes
 * and edges differ by one throughout. Empty results are ordinary values here, so callers test
 * isEmpty() rather than expect an error.
 */
#include "ImaRect.h"

#include <algorithm>
#include <ostream>

ImaRect ImaRect::fromCorners(Point a, Point b) {
  const std::int32_t left = std::min(a.x, b.x), top = std::min(a.y, b.y);
  // Corners may come in any order: (4, 5) and (2, 5) give x 2, width 3, height 1.
  return ImaRect(left, top, std::max(a.x, b.x) - left + 1, std::max(a.y, b.y) - top + 1);
}

bool ImaRect::isDisjoint(const ImaRect &o) const {
  return right() < o.x || o.right() < x || bottom() < o.y || o.bottom() < y;
}

ImaRect ImaRect::intersect(const ImaRect &o) const {
  const std::int32_t left = std::max(x, o.x), top = std::max(y, o.y);
  return ImaRect(left, top, std::min(x + width, o.x + o.width) - left, std::min(y + height, o.y + o.height) - top);
}

bool ImaRect::contains(const ImaRect &o) const {
  return !o.isEmpty() && o.x >= x && o.right() <= right() && o.y >= y && o.bottom() <= bottom();
}

bool ImaRect::operator==(const ImaRect &o) const {
  if (isEmpty() || o.isEmpty()) return isEmpty() && o.isEmpty();
  return x == o.x && y == o.y && width == o.width && height == o.height;
}

// Cuts go top, bottom, left, right. For 10 x 10 at (0, 0) and other (2, 2, 4, 4), repeated steps
// yield (0, 0, 10, 2), (0, 6, 10, 4), (0, 2, 2, 4) and (6, 2, 4, 4), after which second is empty.
bool ImaRect::difference(const ImaRect &b, ImaRect &first, ImaRect &second) const {
  if (isEmpty() || b.contains(*this)) {
    first = second = kEmptyImaRect;
    return false;
  }
  if (b.isEmpty() || isDisjoint(b)) {
    first = *this;
    second = kEmptyImaRect;
    return true;
  }
  if (y < b.y) {
    first = ImaRect(x, y, width, b.y - y);
    second = ImaRect(x, b.y, width, y + height - b.y);
    return true;
  }
  if (bottom() > b.bottom()) {
    first = ImaRect(x, b.bottom() + 1, width, bottom() - b.bottom());
    second = ImaRect(x, y, width, b.bottom() + 1 - y);
    return true;
  }
  if (x < b.x) {
    first = ImaRect(x, y, b.x - x, height);
    second = ImaRect(b.x + b.width, y, right() - b.right(), height);
    return true;
  }
  if (right() > b.right()) {
    first = ImaRect(b.right() + 1, y, right() - b.right(), height);
    second = kEmptyImaRect;
    return true;
  }
  return false;
}

std::ostream &operator<<(std::ostream &stream, const ImaRect &r) {
  if (r.isEmpty()) return stream << "[empty]";
  return stream << '[' << r.x << ',' << r.y << ',' << r.width << ',' << r.height << ']';
}
