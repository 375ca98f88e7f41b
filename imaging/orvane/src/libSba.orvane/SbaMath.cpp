#include "SbaMath.h"

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

namespace sba_math {

constexpr double kLn2Hi = 6.93147180369123816490e-01;
constexpr double kLn2Lo = 1.90821492927058770002e-10;
constexpr double kInvLn2 = 1.44269504088896338700e+00;
constexpr double kPiOver2Hi = 1.57079632673412561417e+00;
constexpr double kPiOver2Lo = 6.07710050650619224932e-11;
constexpr double kPiOver2Lo2 = 2.02226624879595063154e-21;
constexpr double kPi = 3.14159265358979311600e+00;
constexpr double kHalfPi = 1.57079632679489655800e+00;

// 2^k as a double, for k within the normal range.
double powerOfTwo(int k) {
  const std::uint64_t bits = static_cast<std::uint64_t>(k + 1023) << 52;
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// e^r − 1 for |r| ≤ ln2 / 2, by its series (the terms fall below 2^−60).
double expm1Kernel(double r) {
  double term = r, sum = r;
  for (int n = 2; n <= 18; ++n) {
    term = term * r / n;
    sum = sum + term;
  }
  return sum;
}

// sin r and cos r for |r| ≤ π/4, by their series.
double sinKernel(double r) {
  const double r2 = r * r;
  double term = r, sum = r;
  for (int n = 1; n <= 10; ++n) {
    term = -term * r2 / ((2 * n) * (2 * n + 1));
    sum = sum + term;
  }
  return sum;
}

double cosKernel(double r) {
  const double r2 = r * r;
  double term = 1.0, sum = 0.0;
  for (int n = 1; n <= 10; ++n) {
    term = -term * r2 / ((2 * n - 1) * (2 * n));
    sum = sum + term;
  }
  return 1.0 + sum;
}

// asin z for |z| ≤ 0.5, by its series (ratio of terms at most 1/4).
double asinKernel(double z) {
  const double z2 = z * z;
  double power = z, sum = z, coefficient = 1.0;
  for (int n = 1; n <= 40; ++n) {
    coefficient = coefficient * (2 * n - 1) / (2 * n);
    power = power * z2;
    sum = sum + coefficient * power / (2 * n + 1);
  }
  return sum;
}

// x reduced by the multiple q of π/2 nearest to it; scene balance only
// asks for angles of a few turns, far inside the 32-bit quotient.
double reduced(double x, int &q) {
  const double k = x * (2.0 / kPi);
  const int whole = static_cast<int>(k < 0 ? k - 0.5 : k + 0.5);
  const double nearest = whole;
  q = whole & 3;
  return ((x - nearest * kPiOver2Hi) - nearest * kPiOver2Lo) - nearest * kPiOver2Lo2;
}

bool isNaN(double x) { return x != x; }

}  // namespace sba_math

using namespace sba_math;

double SbaMath::sqrt(double x) { return _mm_cvtsd_f64(_mm_sqrt_sd(_mm_set_sd(x), _mm_set_sd(x))); }

double SbaMath::expm1(double x) {
  if (isNaN(x)) return x;
  if (x > 709.0) return __builtin_inf();
  if (x < -40.0) return -1.0;
  const double k = x * kInvLn2;
  const int n = static_cast<int>(k < 0 ? k - 0.5 : k + 0.5);
  const double r = (x - n * kLn2Hi) - n * kLn2Lo;
  const double p = expm1Kernel(r);
  if (n == 0) return p;
  const double scale = powerOfTwo(n);
  return scale * p + (scale - 1.0);
}

double SbaMath::exp(double x) {
  if (isNaN(x)) return x;
  if (x > 709.0) return __builtin_inf();
  if (x < -745.0) return 0.0;
  const double k = x * kInvLn2;
  const int n = static_cast<int>(k < 0 ? k - 0.5 : k + 0.5);
  const double r = (x - n * kLn2Hi) - n * kLn2Lo;
  const double value = 1.0 + expm1Kernel(r);
  // Split the scale so that neither factor leaves the normal range.
  const int half = n / 2;
  return value * powerOfTwo(half) * powerOfTwo(n - half);
}

double SbaMath::log(double x) {
  if (isNaN(x) || x < 0.0) return __builtin_nan("");
  if (x == 0.0) return -__builtin_inf();
  if (x == __builtin_inf()) return x;
  int e = 0;
  // Subnormals are scaled into the normal range first.
  if (x < 2.2250738585072014e-308) {
    x = x * powerOfTwo(54);
    e = -54;
  }
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  e += static_cast<int>((bits >> 52) & 0x7ff) - 1023;
  bits = (bits & 0x000fffffffffffffULL) | (static_cast<std::uint64_t>(1023) << 52);
  double m;
  std::memcpy(&m, &bits, sizeof m);
  // m in [√½, √2), where ln m = 2 atanh((m − 1) / (m + 1)) converges fast.
  if (m > 1.4142135623730951) {
    m = m * 0.5;
    ++e;
  }
  const double s = (m - 1.0) / (m + 1.0);
  const double s2 = s * s;
  double power = s, sum = s;
  for (int n = 1; n <= 14; ++n) {
    power = power * s2;
    sum = sum + power / (2 * n + 1);
  }
  return e * kLn2Hi + (e * kLn2Lo + 2.0 * sum);
}

double SbaMath::tanh(double x) {
  if (isNaN(x)) return x;
  if (x > 22.0) return 1.0;
  if (x < -22.0) return -1.0;
  const double e = expm1(2.0 * x);
  return e / (e + 2.0);
}

double SbaMath::sin(double x) {
  int q = 0;
  const double r = reduced(x, q);
  switch (q) {
    case 0: return sinKernel(r);
    case 1: return cosKernel(r);
    case 2: return -sinKernel(r);
    default: return -cosKernel(r);
  }
}

double SbaMath::cos(double x) {
  int q = 0;
  const double r = reduced(x, q);
  switch (q) {
    case 0: return cosKernel(r);
    case 1: return -sinKernel(r);
    case 2: return -cosKernel(r);
    default: return sinKernel(r);
  }
}

double SbaMath::acos(double x) {
  if (isNaN(x) || x > 1.0 || x < -1.0) return __builtin_nan("");
  if (x > 0.5) return 2.0 * asinKernel(sqrt((1.0 - x) * 0.5));
  if (x < -0.5) return kPi - 2.0 * asinKernel(sqrt((1.0 + x) * 0.5));
  return kHalfPi - asinKernel(x);
}
