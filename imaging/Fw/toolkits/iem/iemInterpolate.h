// Bilinear resampling of a plane to any size. Every real-to-integer step
// rounds toward minus infinity: the worker runs in that rounding mode
// (double arithmetic and the narrowing of float results included) and
// gives the caller back its own mode.
#pragma once

#include <cstdint>

#include "IemPlane.h"
#include "IemTPlane.h"

// A new plane of rows x cols of the input's type; output row t samples
// input row t * inRows / rows - 0.5 (clamped), so that the first output
// rows sample input row 0 exactly and a same-size result is not the input.
// An output size below 1 is a "Bad argument passed to function".
IemPlane iemInterpolate(const IemPlane &plane, std::int32_t rows, std::int32_t cols);

// Fills outT (whose size is the output size) from inT, output (t, s)
// sampling input (t / rmag + ro, s / cmag + co); returns outT.
template <class T>
IemTPlane<T> &iemInterpolate(const IemTPlane<T> &inT, IemTPlane<T> &outT, double rmag, double cmag, double ro,
                             double co);

extern template IemTPlane<unsigned char> &iemInterpolate(const IemTPlane<unsigned char> &,
                                                         IemTPlane<unsigned char> &, double, double, double, double);
extern template IemTPlane<short> &iemInterpolate(const IemTPlane<short> &, IemTPlane<short> &, double, double, double,
                                                 double);
extern template IemTPlane<float> &iemInterpolate(const IemTPlane<float> &, IemTPlane<float> &, double, double, double,
                                                 double);
