#include "pmtDecimalToReal.h"

#include <cstring>
#include <limits>

#include "PmtNatural.h"

namespace pmt_decimal_to_real {

// Digits beyond these only decide rounding, through one trailing non-zero
// digit.
constexpr std::int64_t kMaxDigits = 800;

double fromBits(std::uint64_t bits) {
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// q * 2^e rounded to a double, `inexact` telling whether something below q
// was dropped already.
double toDouble(const PmtNatural &q, bool inexact, std::int64_t e) {
  const auto length = static_cast<std::int64_t>(q.bitLength());
  if (length == 0) return 0.0;
  std::int64_t top = length - 1 + e;
  if (top > 1023) return std::numeric_limits<double>::infinity();
  const std::int64_t kept = top >= -1022 ? 53 : top + 1075;
  if (kept < 0) return 0.0;
  const std::int64_t dropped = length - kept;
  std::uint64_t mantissa = 0;
  bool half = false;
  if (dropped <= 0) {
    mantissa = q.bitsFrom(0, static_cast<std::uint32_t>(length)) << -dropped;
  } else {
    mantissa = q.bitsFrom(static_cast<std::uint64_t>(dropped), static_cast<std::uint32_t>(kept));
    half = q.bit(static_cast<std::uint64_t>(dropped - 1));
    inexact = inexact || q.anyBitBelow(static_cast<std::uint64_t>(dropped - 1));
  }
  if (half && (inexact || (mantissa & 1) != 0)) ++mantissa;
  if (top < -1022) return fromBits(mantissa);  // a carry into 2^52 makes the least normal
  if (mantissa == (std::uint64_t{1} << 53)) {
    mantissa >>= 1;
    if (++top > 1023) return std::numeric_limits<double>::infinity();
  }
  return fromBits((static_cast<std::uint64_t>(top + 1023) << 52) | (mantissa & ((std::uint64_t{1} << 52) - 1)));
}

}  // namespace pmt_decimal_to_real

using pmt_decimal_to_real::kMaxDigits;
using pmt_decimal_to_real::toDouble;

double pmtDecimalToReal(const std::string &digits, std::int64_t exponent) {
  PmtNatural number;
  std::int64_t taken = 0;
  bool tail = false;
  for (const char digit : digits) {
    if (taken == 0 && digit == '0') continue;
    if (taken < kMaxDigits) {
      number.multiply(10, static_cast<std::uint32_t>(digit - '0'));
      ++taken;
    } else {
      tail = tail || digit != '0';
      ++exponent;
    }
  }
  if (number.isZero()) return 0.0;
  if (exponent + taken - 1 > 309) return std::numeric_limits<double>::infinity();
  if (exponent + taken < -330) return 0.0;
  if (exponent >= 0) {
    for (std::int64_t i = 0; i < exponent; ++i) number.multiply(10);
    return toDouble(number, tail, 0);
  }
  // number / 10^-exponent, with at least 65 bits of quotient.
  PmtNatural divisor(1);
  for (std::int64_t i = 0; i < -exponent; ++i) divisor.multiply(10);
  const auto shift = static_cast<std::int64_t>(divisor.bitLength() + 65) - static_cast<std::int64_t>(number.bitLength());
  if (shift > 0) number.shiftLeft(static_cast<std::uint32_t>(shift));
  PmtNatural quotient, remainder;
  for (std::uint64_t i = number.bitLength(); i-- > 0;) {
    remainder.multiply(2, number.bit(i) ? 1 : 0);
    const bool fits = remainder.compare(divisor) >= 0;
    if (fits) remainder.subtract(divisor);
    quotient.multiply(2, fits ? 1 : 0);
  }
  return toDouble(quotient, tail || !remainder.isZero(), shift > 0 ? -shift : 0);
}
