// The curve skeletons and the interpolation of the rendering tables,
// shared by the standard construction and its checks. All in double
// precision with plain arithmetic, so the host and the emulated library
// give the same bits.
#pragma once

#include <cstdint>

namespace OrvSraCurves {

// Five points of a curve: xLow maps to yLow, xMid to yMid, xHigh to yHigh;
// the midtones around xMid have half-width `halfWidth` and slope `slope`,
// bounded so that the toe and the shoulder keep room.
void fivePoints(double xLow, double xMid, double xHigh, double yMid, double halfWidth, double slope, double yLow,
                double yHigh, double (&x)[5], double (&y)[5]);

// The nine points of the tone rendering: black to white onto yMin to yMax,
// the frame's neutral level onto the gray point, unit slope through the
// midtones, toe and shoulder pulled towards the skeleton by alpha and beta;
// above the gray point no segment is steeper than `slopeLimit`.
void ninePoints(double black, double neu, double white, double gray, double halfWidth, double slopeLimit, double yMin,
                double yMax, double alpha, double beta, double (&x)[9], double (&y)[9]);

// The seven points of the sigmoid contrast about the gray point over
// 0 ... m - 1 with midtone slope `gamma`.
void sigmoidPoints(double gray, double halfWidth, double gamma, double m, double (&x)[7], double (&y)[7]);

// The polyline through `count` points at m samples spread evenly over
// lo ... hi. False when lo > hi.
bool linearInterpolation(std::int32_t m, const double *x, const double *y, std::int32_t count, double lo, double hi,
                         double *out);

// The value of the line through (x1, y1) and (x2, y2) at x.
double lineAt(double x1, double y1, double x2, double y2, double x);

// trunc(value) held within lo ... hi (NaN gives lo), without the
// runtime's conversions of out-of-range values.
std::int32_t truncHeld(double value, std::int32_t lo, std::int32_t hi);

}  // namespace OrvSraCurves
