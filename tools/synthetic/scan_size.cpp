/*
 * Splits the text at its first x and reads each half as digits, a half that does not fit becoming
 * 0 so that one check rejects every bad form.
 */
#include "scan_size.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <stdexcept>

namespace korvel::synthetic {

namespace {

// A side of at least 1, or 0 for anything else.
unsigned side(const std::string &digits) {
  // Nine digits keep the value to 999999999, which fits a 32-bit unsigned; the digit test also
  // refuses the signs and spaces stoul would accept.
  if (digits.empty() || digits.size() > 9 ||
      !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
    return 0;
  return static_cast<unsigned>(std::stoul(digits));
}

}  // namespace

ScanSize scan_size(const std::string &text) {
  const std::size_t x = text.find('x');
  // A second x stays in the right half, so "24x16x3" gives height 0 and throws.
  const ScanSize size = x == std::string::npos ? ScanSize{} : ScanSize{side(text.substr(0, x)), side(text.substr(x + 1))};
  if (size.width == 0 || size.height == 0)
    throw std::invalid_argument("a size is WIDTHxHEIGHT, not \"" + text + "\"");
  return size;
}

}  // namespace korvel::synthetic
