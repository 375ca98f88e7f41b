// The host's maths functions as plain double functions of one or two doubles, so that the
// runtime answers can name them as template arguments and table entries
// (the standard library's overload sets cannot be named so). The emulated
// runtimes answer with the host's bits.
#pragma once

#include <cmath>

namespace korvel::host_maths {

inline double floor_of(double x) { return std::floor(x); }
inline double ceil_of(double x) { return std::ceil(x); }
inline double acos_of(double x) { return std::acos(x); }
inline double asin_of(double x) { return std::asin(x); }
inline double atan_of(double x) { return std::atan(x); }
inline double tan_of(double x) { return std::tan(x); }
inline double tanh_of(double x) { return std::tanh(x); }
inline double log10_of(double x) { return std::log10(x); }
inline double exp_of(double x) { return std::exp(x); }
inline double log_of(double x) { return std::log(x); }
inline double sin_of(double x) { return std::sin(x); }
inline double cos_of(double x) { return std::cos(x); }
inline double pow_of(double x, double y) { return std::pow(x, y); }
inline double atan2_of(double y, double x) { return std::atan2(y, x); }
inline double hypot_of(double x, double y) { return std::hypot(x, y); }

}  // namespace korvel::host_maths
