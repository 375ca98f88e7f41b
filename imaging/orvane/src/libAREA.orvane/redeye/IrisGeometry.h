#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

// Arithmetic shared by the iris search, the circle support and the pupil
// measurement: the three must agree on which edge pixels back a circle.

inline constexpr double kIrisPi = 3.14159265358979323846;

// Angular weights by direction index (0..628), whole numbers.
using IrisAngleTable = std::array<float, 629>;

// Truncation towards zero that stays defined for values out of range or not
// a number: a degenerate circle must give an empty box, not undefined
// behaviour.
inline std::int32_t irisTrunc(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<std::int32_t>(v);
}

inline std::int32_t irisClamp(std::int32_t v, std::int32_t limit) { return v < 0 ? 0 : (v > limit ? limit : v); }

// Half-open range of whole positions around a centre, clamped to 0..limit.
struct IrisSpan {
  std::int32_t from, to;
};

inline IrisSpan irisSpan(double centre, double radius, double below, double above, std::int32_t limit) {
  return {irisClamp(irisTrunc(centre - radius - below), limit), irisClamp(irisTrunc(centre + radius + above), limit)};
}

// Direction index (hundredths of a radian, 0..628) of the outward radial
// direction at dx columns right of and up rows above a centre; it equals
// the edge direction on the rim of a dark disk. Taking the height above
// (centre row - row) rather than a negated offset keeps atan2(0, +0) at the
// centre itself.
inline std::int32_t irisRadialIndex(double dx, double up, double pi) {
  return irisTrunc((std::atan2(dx, up) + pi) * 100.0);
}

// Directions agree within w, also across the wrap-around at 628.
inline bool irisDirectionsAgree(std::int32_t q, std::int32_t d, std::int32_t w) {
  const std::int32_t diff = std::abs(q - d);
  return diff < w || std::abs(diff - 628) < w;
}

// Squared radius of a circle in coefficient form; the radius as a float,
// -1 when the value under the root is negative.
inline float irisRadius(double a, double b, double c) {
  const double squared = (a * a + b * b) * 0.25 - c;
  return squared < 0.0 ? -1.0f : static_cast<float>(std::sqrt(squared));
}
