#include "orvScanShorts.h"

namespace orv_scan_shorts {

bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// One number at `text`, or false with nothing stored; `text` moves past it.
bool scanOne(const char *&text, std::int16_t &value) {
  const char *at = text;
  while (isBlank(*at)) ++at;
  const bool negative = *at == '-';
  if (*at == '-' || *at == '+') ++at;
  if (!isDigit(*at)) return false;
  // The magnitude stops growing at the first that no longer fits: the
  // bound is 2^63 for a negative number and 2^63 - 1 for any other.
  const std::uint64_t bound = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
  std::uint64_t magnitude = 0;
  for (; isDigit(*at); ++at) {
    const auto digit = static_cast<std::uint64_t>(*at - '0');
    magnitude = magnitude > (bound - digit) / 10 ? bound : magnitude * 10 + digit;
  }
  const std::uint64_t bits = negative ? ~magnitude + 1 : magnitude;
  value = static_cast<std::int16_t>(static_cast<std::uint16_t>(bits));
  text = at;
  return true;
}

}  // namespace orv_scan_shorts

std::int32_t orvScanShorts(const char *text, std::int16_t *values, std::int32_t count) {
  std::int32_t read = 0;
  while (read < count && orv_scan_shorts::scanOne(text, values[read])) ++read;
  return read;
}
