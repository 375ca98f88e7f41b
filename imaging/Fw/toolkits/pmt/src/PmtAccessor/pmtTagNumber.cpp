/*
 * Sums the digits in 64 bits and checks the limit after each, so "4294967296" gives 4294967295
 * instead of wrapping to 0.
 */
#include "pmtTagNumber.h"

std::uint32_t pmtTagNumber(const ptstring<char> &text) {
  std::uint64_t number = 0;
  for (const char *c = text.c_str(); *c >= '0' && *c <= '9'; ++c) {
    number = number * 10 + static_cast<std::uint64_t>(*c - '0');
    if (number > 0xFFFFFFFFu) return 0xFFFFFFFFu;
  }
  return static_cast<std::uint32_t>(number);
}
