/*
 * Takes encoded sRGB through linear light and XYZ to CIELAB, then reads chroma, hue and distances
 * from the a and b axes alone.
 */
#include "cielab.h"

#include <algorithm>
#include <cmath>

namespace korvel::measure {
namespace {

constexpr double kPi = 3.14159265358979323846;
// D65 as sRGB's white, Y = 1.
constexpr double kWhite[3] = {0.95047, 1.0, 1.08883};

double lab_f(double t) {
  // The two branches meet at e: k * e is 8, and 24 / 116 equals the cube root of e, so dark
  // colours show no step.
  constexpr double e = 216.0 / 24389.0, k = 24389.0 / 27.0;
  return t > e ? std::cbrt(t) : (k * t + 16.0) / 116.0;
}

}  // namespace

double srgb_decode(double encoded) {
  encoded = std::clamp(encoded, 0.0, 1.0);
  return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

std::array<double, 3> xyz_from_linear_srgb(const std::array<double, 3> &v) {
  // Each row sums to its kWhite entry, which is what puts greys at zero a and b; change the two
  // together.
  return {0.4124564 * v[0] + 0.3575761 * v[1] + 0.1804375 * v[2],
          0.2126729 * v[0] + 0.7151522 * v[1] + 0.0721750 * v[2],
          0.0193339 * v[0] + 0.1191920 * v[1] + 0.9503041 * v[2]};
}

Lab lab_from_srgb(const std::array<double, 3> &encoded) {
  const std::array<double, 3> xyz =
      xyz_from_linear_srgb({srgb_decode(encoded[0]), srgb_decode(encoded[1]), srgb_decode(encoded[2])});
  const double fx = lab_f(xyz[0] / kWhite[0]), fy = lab_f(xyz[1] / kWhite[1]), fz = lab_f(xyz[2] / kWhite[2]);
  return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double lab_chroma(const Lab &v) { return std::hypot(v.a, v.b); }

double lab_hue(const Lab &v) {
  const double h = std::atan2(v.b, v.a) * 180.0 / kPi;
  return h < 0 ? h + 360.0 : h;
}

double hue_difference(double hue, double from) {
  // fmod keeps the sign and stays within one turn, so one correction is enough: 350 from 10 gives
  // 340, then -20.
  double d = std::fmod(hue - from, 360.0);
  if (d <= -180.0) d += 360.0;
  if (d > 180.0) d -= 360.0;
  return d;
}

double ab_distance(const Lab &x, const Lab &y) { return std::hypot(x.a - y.a, x.b - y.b); }

}  // namespace korvel::measure
