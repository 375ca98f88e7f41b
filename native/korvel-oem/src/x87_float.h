// The x87 80-bit extended format as the emulated registers ST(i) hold it:
// a 64-bit significand with an explicit integer bit, a 15-bit exponent with
// bias 16383 and the sign in bit 79, stored as ten little-endian bytes.
#pragma once

#include <array>
#include <cstdint>

namespace korvel {

using X87Bytes = std::array<std::uint8_t, 10>;

// The value significand x 2^(exponent - 16446), rounded once to the nearest
// double (ties to even); exponent 0x7FFF is infinity when the significand
// without its integer bit is zero, else NaN.
double x87_to_double(const X87Bytes &bytes);

// Exact for every finite double (subnormals are normalised); zero keeps its
// sign, infinity gives significand 0x8000000000000000 with exponent 0x7FFF,
// and every NaN gives the quiet NaN 0xC000000000000000 with the sign clear.
X87Bytes x87_from_double(double value);

}  // namespace korvel
