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

// The float and long double functions the host build calls where the
// library's code gives them float or long double arguments.
inline float expf_of(float x) { return std::exp(x); }
inline float logf_of(float x) { return std::log(x); }
inline float log10f_of(float x) { return std::log10(x); }
inline float sinf_of(float x) { return std::sin(x); }
inline float cosf_of(float x) { return std::cos(x); }
inline float tanf_of(float x) { return std::tan(x); }
inline float atanf_of(float x) { return std::atan(x); }
inline float asinf_of(float x) { return std::asin(x); }
inline float acosf_of(float x) { return std::acos(x); }
inline float sinhf_of(float x) { return std::sinh(x); }
inline float coshf_of(float x) { return std::cosh(x); }
inline float tanhf_of(float x) { return std::tanh(x); }
inline float powf_of(float x, float y) { return std::pow(x, y); }
inline float atan2f_of(float y, float x) { return std::atan2(y, x); }
inline float hypotf_of(float x, float y) { return std::hypot(x, y); }
inline long double expl_of(long double x) { return std::exp(x); }
inline long double log10l_of(long double x) { return std::log10(x); }

}  // namespace korvel::host_maths
