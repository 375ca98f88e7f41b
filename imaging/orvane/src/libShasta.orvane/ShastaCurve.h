// The exponential curve family of the Shasta tone scale. A scale s bends
// the shoulder s(1 - e^(-x/s)) towards its asymptote s (s > 0) or away from
// it (s < 0); the shifted form starts the shoulder at a point y. Positions
// are code values relative to the neutral grey.
#pragma once

#include <cstdint>

class ShastaCurve {
 public:
  // At most this many rounds of a scale search.
  static constexpr int kMaxRounds = 100;

  static double shoulder(double x, double s);
  static double shifted(double x, double y, double s);
  // The shoulder while y lies between 0 and lim, else the shifted form.
  static double curve(double x, double lim, double y, double s);
  // Where the shoulder reaches x: +2000 / -2000 beyond 0.999 of its reach.
  static double inverse(double x, double s);
  // The same for the shifted form of scale k.
  static double inverseShifted(double x, double k);
  // The scale with shoulder(a; s) = b, to within 0.1; `rounds` receives the
  // rounds the search took (never more than kMaxRounds).
  static double solve(double a, double b, int *rounds = nullptr);
  // The scale with shifted(b; a, s) = v, to within 0.1.
  static double solveShifted(double a, double b, double v, int *rounds = nullptr);
  // The scale that carries b to v: the shoulder while v lies between 0 and
  // b, else the shifted form from a (mirrored for negative positions).
  static double scale(double a, double b, double v);
};

// x + 0.5 truncated toward zero, saturated to 32 bits (NaN gives 0), so
// that a degenerate curve never converts out of range.
std::int32_t shastaRound(double x);
// x truncated toward zero, saturated the same way.
std::int32_t shastaTrunc(double x);
