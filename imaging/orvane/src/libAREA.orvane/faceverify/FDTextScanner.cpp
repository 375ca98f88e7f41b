/*
 * Each next overload runs the same scan, which moves position only after a number was read, so a
 * failed call can be repeated with another type.
 */
#include "FDTextScanner.h"

#include <charconv>
#include <system_error>

template <class T>
bool FDTextScanner::scan(T &value) {
  const char *begin = text.data() + position;
  const char *end = text.data() + text.size();
  while (begin != end && (*begin == ' ' || *begin == '\t' || *begin == '\n' || *begin == '\r' || *begin == '\v' ||
                          *begin == '\f'))
    ++begin;
  // from_chars takes a minus but no plus sign.
  if (begin != end && *begin == '+' && begin + 1 != end && begin[1] != '-' && begin[1] != '+') ++begin;
  T read{};
  const std::from_chars_result result = std::from_chars(begin, end, read);
  // A number out of range, such as 99999999999 for an int32, fails here although from_chars has
  // passed its digits.
  if (result.ptr == begin || result.ec != std::errc()) return false;
  value = read;
  // An int32 read from "12.5" gives 12, and the next call starts at ".5".
  position = static_cast<std::size_t>(result.ptr - text.data());
  return true;
}

bool FDTextScanner::next(std::int32_t &value) { return scan(value); }
bool FDTextScanner::next(float &value) { return scan(value); }
bool FDTextScanner::next(double &value) { return scan(value); }
