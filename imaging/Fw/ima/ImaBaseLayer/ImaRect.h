// An integer rectangle in image coordinates: position and size. Empty when
// the width or the height is 0 or less; two empty rectangles are equal
// whatever their numbers.
#pragma once

#include <cstdint>
#include <iosfwd>

class ImaRect {
 public:
  struct Point {
    std::int32_t x, y;
  };

  constexpr ImaRect() = default;
  constexpr ImaRect(std::int32_t x_, std::int32_t y_, std::int32_t width_, std::int32_t height_)
      : x(x_), y(y_), width(width_), height(height_) {}

  // The rectangle with both corners included.
  static ImaRect fromCorners(Point a, Point b);

  bool isEmpty() const { return width <= 0 || height <= 0; }
  std::int32_t right() const { return x + width - 1; }
  std::int32_t bottom() const { return y + height - 1; }
  // One lies wholly left of or above the other; emptiness is not looked at.
  bool isDisjoint(const ImaRect &other) const;
  // May come out empty (with zero or negative sizes).
  ImaRect intersect(const ImaRect &other) const;
  // Other is not empty and lies inside this one, edge for edge.
  bool contains(const ImaRect &other) const;
  bool operator==(const ImaRect &other) const;
  bool operator!=(const ImaRect &other) const { return !(*this == other); }

  // One step of cutting away what `other` covers of this rectangle: true
  // when something lies outside it, with `first` a part outside and
  // `second` the rest still to cut (which may still overlap `other`).
  // A caller cutting completely repeats the step on `second`.
  bool difference(const ImaRect &other, ImaRect &first, ImaRect &second) const;

  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

inline constexpr ImaRect kEmptyImaRect{};

// "[x,y,width,height]", or "[empty]".
std::ostream &operator<<(std::ostream &stream, const ImaRect &rect);
