/*
 * Converts between the ten-byte format and double by taking bit patterns apart and rebuilding them
 * with integer arithmetic. x87_to_double turns a finite non-zero input into a 64-bit significand
 * with its top bit set and a power of two, then rounds once, to a normal or a subnormal result.
 * x87_from_double needs no rounding, so finite doubles survive the way there and back.
 */
#include "x87_float.h"

#include <bit>
#include <limits>

namespace korvel {
namespace {

constexpr int kX87Bias = 16383;
constexpr int kDoubleBias = 1023;

X87Bytes pack(bool negative, std::uint16_t exponent, std::uint64_t significand) {
  X87Bytes bytes{};
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(significand >> (8 * i));
  const std::uint16_t top = static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (exponent & 0x7FFF));
  bytes[8] = static_cast<std::uint8_t>(top);
  bytes[9] = static_cast<std::uint8_t>(top >> 8);
  return bytes;
}

double with_sign(std::uint64_t magnitude_bits, bool negative) {
  return std::bit_cast<double>(magnitude_bits | (negative ? 1ull << 63 : 0));
}

// Rounds m / 2^shift to the nearest integer, ties to even (1 <= shift <= 64).
std::uint64_t shift_right_rounded(std::uint64_t m, int shift) {
  // m is below 2^64, which is less than half of 2^shift here or equal to it at most as a bound
  // never reached, so the quotient rounds to zero.
  if (shift >= 65) return 0;
  const std::uint64_t kept = shift == 64 ? 0 : m >> shift;
  const std::uint64_t rest = shift == 64 ? m : m & ((1ull << shift) - 1);
  const std::uint64_t half = 1ull << (shift - 1);
  // With shift 1, 5 is a tie and stays at the even 2, while 7 goes up from 3 to 4.
  if (rest > half || (rest == half && (kept & 1))) return kept + 1;
  return kept;
}

}  // namespace

double x87_to_double(const X87Bytes &bytes) {
  std::uint64_t significand = 0;
  for (int i = 0; i < 8; ++i) significand |= std::uint64_t{bytes[i]} << (8 * i);
  const std::uint16_t top = static_cast<std::uint16_t>(bytes[8] | bytes[9] << 8);
  const bool negative = top & 0x8000;
  const int exponent = top & 0x7FFF;

  if (exponent == 0x7FFF) {
    if ((significand & ~(1ull << 63)) == 0) return with_sign(0x7FF0000000000000ull, negative);
    return std::numeric_limits<double>::quiet_NaN();
  }
  // Must precede the normalising, where 64 leading zeros would make the shift undefined.
  if (significand == 0) return with_sign(0, negative);

  // value = m x 2^e with m normalised to [2^63, 2^64), so value = 1.f x 2^(e + 63).
  const int leading = std::countl_zero(significand);
  const std::uint64_t m = significand << leading;
  const int e = exponent - 16446 - leading;
  int power = e + 63;
  if (power > kDoubleBias) return with_sign(0x7FF0000000000000ull, negative);

  if (power >= 1 - kDoubleBias) {
    std::uint64_t mantissa = shift_right_rounded(m, 11);  // 53 bits with the integer bit
    // Rounding up 53 one bits carries to 2^53; halving that is exact and power grows by one, which
    // can pass 1023 and so needs the second test.
    if (mantissa == 1ull << 53) mantissa >>= 1, ++power;
    if (power > kDoubleBias) return with_sign(0x7FF0000000000000ull, negative);
    const std::uint64_t field = static_cast<std::uint64_t>(power + kDoubleBias);
    return with_sign(field << 52 | (mantissa & ((1ull << 52) - 1)), negative);
  }
  // Subnormal: the count of 2^-1074 units. A carry into 2^52 is exactly the
  // bit pattern of the smallest normal double.
  const int shift = -(e + 1074);
  // power is at most -1023 here, so shift is at least 12; the value 2^-1074 has e = -1137, shift
  // 63 and gives one unit.
  return with_sign(shift_right_rounded(m, shift), negative);
}

X87Bytes x87_from_double(double value) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
  const bool negative = bits >> 63;
  const int field = static_cast<int>(bits >> 52 & 0x7FF);
  const std::uint64_t fraction = bits & ((1ull << 52) - 1);

  if (field == 0x7FF) {
    if (fraction != 0) return pack(false, 0x7FFF, 0xC000000000000000ull);
    return pack(negative, 0x7FFF, 0x8000000000000000ull);
  }
  if (field == 0 && fraction == 0) return pack(negative, 0, 0);
  if (field == 0) {
    const int leading = std::countl_zero(fraction);
    // The smallest subnormal has fraction 1 and 63 leading zeros, giving exponent 15309 and the
    // value 2^63 x 2^(15309 - 16446) = 2^-1074.
    const int exponent = 16446 - 1074 - leading;
    return pack(negative, static_cast<std::uint16_t>(exponent), fraction << leading);
  }
  const std::uint64_t significand = 1ull << 63 | fraction << 11;
  return pack(negative, static_cast<std::uint16_t>(field - kDoubleBias + kX87Bias), significand);
}

}  // namespace korvel
