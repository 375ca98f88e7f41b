/*
 * Builds the point lists of the tone and contrast curves and samples such lists at even steps.
 * fivePoints lays down a skeleton of two ends, two midtone edges and a centre; ninePoints and
 * sigmoidPoints start from it and add points between. linearInterpolation takes lists of this
 * form, and truncHeld turns a real into an integer within bounds. The functions share no state.
 */
#include "OrvSraCurves.h"

void OrvSraCurves::fivePoints(double xLow, double xMid, double xHigh, double yMid, double halfWidth, double slope,
                              double yLow, double yHigh, double (&x)[5], double (&y)[5]) {
  const double lowMid = (xLow + xMid) / 2;
  const double midHigh = (xMid + xHigh) / 2;
  x[0] = xLow;
  // The midpoint takes over when the centre lies near an end: with xLow 0, xMid 400 and halfWidth
  // 300 the edge would be 100, but lowMid gives 200.
  x[1] = xMid - halfWidth > lowMid ? xMid - halfWidth : lowMid;
  x[2] = xMid;
  x[3] = xMid + halfWidth < midHigh ? xMid + halfWidth : midHigh;
  x[4] = xHigh;
  const double rise = halfWidth * slope;
  y[0] = yLow;
  y[2] = yMid;
  y[4] = yHigh;
  y[1] = yMid - rise > yLow ? yMid - rise : yLow;
  if (y[1] - yLow < (yMid - yLow) / 4) y[1] = (yMid - yLow) / 4;
  y[3] = yMid + rise;
  // The shoulder keeps at least a quarter of the height above yMid: with 400 left and a rise of
  // 350, y[3] is yMid + 300.
  if (rise > 0.75 * (yHigh - yMid)) y[3] = yMid + 0.75 * (yHigh - yMid);
}

double OrvSraCurves::lineAt(double x1, double y1, double x2, double y2, double x) {
  return y1 + (x - x1) / (x2 - x1) * (y2 - y1);
}

bool OrvSraCurves::linearInterpolation(std::int32_t m, const double *x, const double *y, std::int32_t count,
                                       double lo, double hi, double *out) {
  if (lo > hi || count < 2) return false;
  std::int32_t s = 0;
  for (std::int32_t i = 0; i < m; ++i) {
    const double a = m > 1 ? lo + (hi - lo) * i / (m - 1) : lo;
    // s moves on by at most one segment per sample, so x must ascend and the sample step must be
    // small against the spacing of the points.
    if (a > x[s + 1]) ++s;
    if (s > count - 2) s = count - 2;
    if (a < x[0])
      out[i] = y[0];
    else if (a > x[count - 1])
      out[i] = y[count - 1];
    else
      out[i] = y[s] + (a - x[s]) / (x[s + 1] - x[s]) * (y[s + 1] - y[s]);
  }
  return true;
}

std::int32_t OrvSraCurves::truncHeld(double value, std::int32_t lo, std::int32_t hi) {
  // The negated test also catches NaN, which fails each comparison and must not reach the cast.
  if (!(value >= lo)) return lo;
  if (value >= hi) return hi;
  return static_cast<std::int32_t>(value);
}

void OrvSraCurves::ninePoints(double black, double neu, double white, double gray, double halfWidth, double slopeLimit,
                              double yMin, double yMax, double alpha, double beta, double (&px)[9], double (&py)[9]) {
  double x[5];
  double y[5];
  fivePoints(black, neu, white, gray, halfWidth, 1.0, yMin, yMax, x, y);
  const double xa = (x[1] + x[2]) / 2;
  const double xb = (x[2] + x[3]) / 2;
  const double abscissas[9] = {x[0], (x[0] + x[1]) / 2, x[1], xa, x[2], xb, x[3], (x[3] + x[4]) / 2, x[4]};
  for (int i = 0; i < 9; ++i) px[i] = abscissas[i];
  py[0] = y[0];
  py[4] = y[2];
  py[8] = y[4];
  py[1] = lineAt(x[0], y[0], x[1], y[1], px[1]);
  py[7] = lineAt(x[3], y[3], x[4], y[4], px[7]);
  // alpha 1 puts the point on the skeleton's segment, alpha 0 on the straight line from the centre
  // to the end.
  py[3] = (1 - alpha) * lineAt(x[0], y[0], x[2], y[2], xa) + alpha * lineAt(x[1], y[1], x[2], y[2], xa);
  py[5] = alpha * lineAt(x[2], y[2], x[3], y[3], xb) + (1 - alpha) * lineAt(x[2], y[2], x[4], y[4], xb);
  // Uses py[3], as the next line uses py[5], so both must be set before.
  py[2] = beta * y[1] + (1 - beta) * lineAt(x[0], y[0], xa, py[3], x[1]);
  py[6] = beta * y[3] + (1 - beta) * lineAt(xb, py[5], x[4], y[4], x[3]);
  // Runs from left to right because a lowered point steepens the segment after it, which is then
  // tested in turn. The last point can thus end below yMax.
  if (neu > gray)
    for (int i = 0; i < 8; ++i)
      if ((py[i + 1] - py[i]) / (px[i + 1] - px[i]) > slopeLimit) py[i + 1] = py[i] + slopeLimit * (px[i + 1] - px[i]);
}

void OrvSraCurves::sigmoidPoints(double gray, double halfWidth, double gamma, double m, double (&px)[7],
                                 double (&py)[7]) {
  double x[5];
  double y[5];
  fivePoints(0, gray, m - 1, gray, 0.8 * halfWidth, gamma, 0, m - 1, x, y);
  const double abscissas[7] = {x[0], (x[0] + x[1]) / 2, x[1], x[2], x[3], (x[3] + x[4]) / 2, x[4]};
  for (int i = 0; i < 7; ++i) px[i] = abscissas[i];
  // The midtone lines carried outward; a steepening keeps them in range.
  double low = y[1] + (y[2] - y[1]) / (x[2] - x[1]) * (px[1] - x[1]);
  double high = y[3] + (y[3] - y[2]) / (x[3] - x[2]) * (px[5] - x[3]);
  if (gamma >= 1) {
    if (low < y[0]) low = y[0];
    if (high > y[4]) high = y[4];
  }
  // The second and sixth values average the chord's midpoint with the carried line: y[0] = 0, y[1]
  // = 1000 and low = 0 give 250, where the chord alone has 500.
  const double ordinates[7] = {y[0], (y[0] + y[1]) / 4 + low / 2, y[1], y[2], y[3], (y[3] + y[4]) / 4 + high / 2, y[4]};
  for (int i = 0; i < 7; ++i) py[i] = ordinates[i];
}
