/*
 * Evaluates the exponential tone curve, inverts it, and finds the scale that makes it pass through
 * a given point. The scale is found by trial: both solvers give an error function to one search,
 * and `scale` picks the solver by whether the target lies within b or past it. No state is kept
 * between calls.
 */
#include "ShastaCurve.h"

#include <cmath>
#include <limits>

namespace shasta_curve {

// `value` is worked out before the call and may be infinite or NaN; the tests on x then discard
// it. With x = reach = 100 the caller's log(0) is replaced by 2000.
double bounded(double x, double reach, double value) {
  if (x >= 0 && x > 0.999 * reach) return 2000.0;
  if (x < 0 && x < 0.999 * reach) return -2000.0;
  return value;
}

// The common search: `error(s)` is the target minus the curve at s; the
// step factor halves towards 1 whenever the error changes sign; `up` tells
// whether a positive error makes s larger.
template <class Error>
double search(double s, bool up, Error error, int *rounds) {
  double factor = 1.1;
  double previous = 0;
  int round = 0;
  for (; round < ShastaCurve::kMaxRounds; ++round) {
    const double e = error(s);
    if (std::fabs(e) <= 0.1) break;
    if ((e > 0 && previous < -0.1) || (e < 0 && previous > 0.1)) factor = (factor + 1) / 2;
    // Steps multiply or divide, so s keeps the sign of its start and a start of 0 stays 0. After
    // kMaxRounds the last s is returned even if the error is still above 0.1.
    s = (e > 0) == up ? s * factor : s / factor;
    previous = e;
  }
  if (rounds != nullptr) *rounds = round;
  return s;
}

}  // namespace shasta_curve

double ShastaCurve::shoulder(double x, double s) { return s * (1 - std::exp(-x / s)); }

double ShastaCurve::shifted(double x, double y, double s) { return s * std::exp(y / s) * (1 - std::exp(-x / s)); }

double ShastaCurve::curve(double x, double lim, double y, double s) {
  if ((y >= 0 && y <= lim) || (y < 0 && y >= lim)) return shoulder(x, s);
  return shifted(x, y, s);
}

double ShastaCurve::inverse(double x, double s) { return shasta_curve::bounded(x, s, -s * std::log(1 - x / s)); }

double ShastaCurve::inverseShifted(double x, double k) {
  const double a = k * std::exp(x / k);
  return shasta_curve::bounded(x, a, -k * std::log(1 - x / a));
}

double ShastaCurve::solve(double a, double b, int *rounds) {
  // Raising s lifts the shoulder towards a, hence `up`. For a = b = 50 it only comes within 0.1
  // near s = 12500, about 58 rounds from the start.
  return shasta_curve::search(b, true, [&](double s) { return b - shoulder(a, s); }, rounds);
}

double ShastaCurve::solveShifted(double a, double b, double v, int *rounds) {
  return shasta_curve::search(a, false, [&](double s) { return v - shifted(b, a, s); }, rounds);
}

double ShastaCurve::scale(double a, double b, double v) {
  if (v >= 0) return v <= b ? solve(b, v) : solveShifted(a, b, v);
  // The curves are odd: negating position, start and scale together negates the result, so the
  // searches only see positive targets.
  return v >= b ? -solve(-b, -v) : -solveShifted(-a, -b, -v);
}

std::int32_t shastaTrunc(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (x <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(x);
}

std::int32_t shastaRound(double x) { return shastaTrunc(x + 0.5); }
