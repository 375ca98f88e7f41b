// CIELAB of the exports' colours: every figure of colour the positives are
// judged by goes through here, so that the white point and the primaries are
// written once. The exports and the reference rendering are sRGB-encoded
// (IEC 61966-2-1), whose white is D65; CIELAB is taken against that same
// white, so a neutral of any level has a* = b* = 0.
#pragma once

#include <array>

namespace korvel::measure {

struct Lab {
  double l = 0, a = 0, b = 0;
};

// sRGB-encoded channels (0..1) to linear light, and linear sRGB to CIE XYZ
// (Y of the white 1).
double srgb_decode(double encoded);
std::array<double, 3> xyz_from_linear_srgb(const std::array<double, 3> &linear);

// CIELAB of an sRGB-encoded colour, against D65.
Lab lab_from_srgb(const std::array<double, 3> &encoded);

// C*ab, and h_ab in degrees within [0, 360).
double lab_chroma(const Lab &v);
double lab_hue(const Lab &v);

// The signed difference of two hue angles in degrees, taken the short way
// round the circle: within (−180, 180].
double hue_difference(double hue, double from);

// The distance between two colours' a* b*, their lightness left out.
double ab_distance(const Lab &x, const Lab &y);

}  // namespace korvel::measure
