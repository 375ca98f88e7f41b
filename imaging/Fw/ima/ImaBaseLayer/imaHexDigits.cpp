/*
 * Takes four bits at a time from the low end and pads last, so zero still yields one digit.
 */
#include "imaHexDigits.h"

std::string imaHexDigits(std::uintptr_t value, std::size_t minDigits) {
  std::string digits;
  do {
    digits.insert(digits.begin(), "0123456789abcdef"[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  if (digits.size() < minDigits) digits.insert(0, minDigits - digits.size(), '0');
  return digits;
}
