// The double nearest to a run of decimal digits times ten to a power
// (rounded half to even), by exact arithmetic of our own rather than the
// runtime's conversion, so both builds read the same bits. Infinity when
// the number is beyond the range of a double.
#pragma once

#include <cstdint>
#include <string>

double pmtDecimalToReal(const std::string &digits, std::int64_t exponent);
