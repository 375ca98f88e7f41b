// The two shaping functions of the skin evidence, in double precision with
// the library's own exponential, so that the host build and the emulated DLL
// give the same bits.
#pragma once

// (x - lo) / (hi - lo) limited to 0 .. 1; a NaN passes through.
double sdLinearRamp(double x, double lo, double hi);
// 1 / (1 + e^(slope * (centre - x))).
double sdLogistic(double x, double slope, double centre);
