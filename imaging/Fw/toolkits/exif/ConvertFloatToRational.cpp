#include <cmath>
#include <cstdint>
#include <utility>

#include "exifMemWriters.h"

void ConvertFloatToRational(double x, double tolerance, std::uint32_t &numerator, std::uint32_t &denominator) {
  numerator = 0;
  denominator = 1;
  if ((x != 0 && x < 3e-10) || x > 4e10 || tolerance < 0 || std::isnan(x)) return;
  std::uint32_t d = 1;
  // Whole parts past 32 bits wrap, as the stored 32-bit terms do; through
  // 64 bits the conversion is defined for the whole accepted range.
  std::uint32_t n = static_cast<std::uint32_t>(static_cast<std::uint64_t>(x));
  std::uint32_t f = n + 1;
  std::uint32_t g = 1;
  // The convergents grow at least as fast as Fibonacci numbers, so 32-bit
  // terms run out long before this many steps; the bound only guards against
  // an endless loop once they wrap.
  for (int step = 0; static_cast<double>(n) != x * d && step < 64; ++step) {
    const double m = (f - g * x) / (d * x - n);
    if (m <= 1) {
      std::swap(n, f);
      std::swap(d, g);
    }
    const double e = std::fabs(1 - n / (d * x));
    if (e <= tolerance) break;
    // The error to one significant digit.
    double v = 10;
    while (e * v < 1) v *= 10;
    if (std::trunc(e * v + 0.5) / v <= tolerance) break;
    const double quotient = m >= 1 ? std::trunc(m) : std::trunc(1 / m);
    // Only rounding noise makes the quotient negative or undefined.
    if (!(quotient >= 0)) break;
    const std::uint32_t w = quotient >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(quotient);
    f = f + w * n;
    n = n + f;
    g = g + w * d;
    d = d + g;
  }
  numerator = n;
  denominator = d;
}
