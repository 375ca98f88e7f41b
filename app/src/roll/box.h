// A frame's crop box: a rectangle in fractions of its raw's size and a
// straightening angle in degrees. Immutable.
#pragma once

#include <QHashFunctions>
#include <QString>

#include "common/json.h"

namespace korvel {

struct BoxRect {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  bool operator==(const BoxRect &) const = default;
};

class Box {
 public:
  Box() = default;
  Box(BoxRect rect, double angle) : rect_(rect), angle_(angle) {}

  const BoxRect &rect() const { return rect_; }
  double angle() const { return angle_; }

  Box withAngle(double angle) const { return Box(rect_, angle); }
  Box withRect(BoxRect rect) const { return Box(rect, angle_); }

  // "[0.050, 0.100, 0.950, 0.900] 1.50°"
  QString toString() const;
  // [left, top, right, bottom, angle]
  Json toJson() const;
  // Reads a list of any length: each of the five values is taken when the list
  // holds it (it must be a number) and is 0 otherwise; the angle is rounded to
  // two decimals. FormatError when the value is not a list of numbers.
  static Box fromJson(const Json &value);
  // A box as a session file holds it: four or five numbers, read as
  // fromJson reads them. FormatError for any other value.
  static Box fromSession(const Json &value);

  // The furthest an edge may lie beyond its picture, in the picture's own
  // size: the box editor lets a box reach past its picture (it keeps the
  // centre on it) this far, and the cut refuses a box that reaches further.
  static constexpr double kReach = 1.0;
  // Every edge lies within that reach.
  bool withinReach() const;
  // The box with every edge further out brought to the reach.
  Box broughtWithinReach() const;

  bool operator==(const Box &) const = default;

 private:
  BoxRect rect_;
  double angle_ = 0;
};

size_t qHash(const Box &box, size_t seed = 0) noexcept;

}  // namespace korvel
