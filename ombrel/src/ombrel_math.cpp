#include "ombrel_math.h"

#include <cstdint>

namespace ombrel {

namespace {

// ln 2 and log10 2 split so that a whole multiple of the high part is exact.
constexpr double kLn2High = 6.93147180369123816490e-01;   // 0x3fe62e42fee00000
constexpr double kLn2Low = 1.90821492927058770002e-10;
constexpr double kLog10Of2High = 3.01029995663611771306e-01;  // 0x3fd34413509f6000
constexpr double kLog10Of2Low = 3.69423907715893078616e-13;
constexpr double kInverseLn10 = 4.34294481903251816668e-01;
constexpr double kLn10 = 2.30258509299404568402e+00;
constexpr double kInverseLn2 = 1.44269504088896338700e+00;
constexpr double kSqrt2 = 1.41421356237309514547e+00;

uint64_t bits_of(double x) {
  uint64_t bits;
  __builtin_memcpy(&bits, &x, sizeof bits);
  return bits;
}

double from_bits(uint64_t bits) {
  double x;
  __builtin_memcpy(&x, &bits, sizeof x);
  return x;
}

// ln(1 + f) for f in [sqrt(1/2) - 1, sqrt(2) - 1]: with s = f / (2 + f),
// ln(1 + f) = f - (f²/2 - s (f²/2 + R)), R = Σ 2 s^2k / (2k + 1).
double log_one_plus(double f) {
  const double s = f / (2.0 + f);
  const double s2 = s * s;
  double r = 0.0;
  for (int k = 12; k >= 1; --k) r = (r + 2.0 / (2 * k + 1)) * s2;
  const double half_square = 0.5 * f * f;
  return f - (half_square - s * (half_square + r));
}

// 2^k for the exponents the tables reach.
double power_of_two(int k) { return from_bits(static_cast<uint64_t>(k + 1023) << 52); }

}  // namespace

double decimal_log(double x) {
  const uint64_t bits = bits_of(x);
  int exponent = static_cast<int>((bits >> 52) & 0x7ff) - 1023;
  double mantissa = from_bits((bits & 0x000fffffffffffffULL) | 0x3ff0000000000000ULL);
  if (mantissa > kSqrt2) {
    mantissa *= 0.5;
    ++exponent;
  }
  const double e = exponent;
  return e * kLog10Of2High + (e * kLog10Of2Low + kInverseLn10 * log_one_plus(mantissa - 1.0));
}

double decimal_power(double y) {
  const double t = y * kLn10;
  const double scaled = t * kInverseLn2;
  const int k = static_cast<int>(scaled >= 0.0 ? scaled + 0.5 : scaled - 0.5);
  const double r = (t - k * kLn2High) - k * kLn2Low;
  double sum = 1.0;
  for (int n = 20; n >= 1; --n) sum = 1.0 + sum * r / n;
  return sum * power_of_two(k);
}

}  // namespace ombrel
