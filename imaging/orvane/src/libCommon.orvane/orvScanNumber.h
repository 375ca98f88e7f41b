// The number at the start of a parameter value (after blanks and a "+"),
// as a scanf conversion takes it: anything may follow it. Locale-free, so
// that the emulated library reads files exactly as the host does.
#pragma once

#include <charconv>
#include <cstring>

template <class T>
bool orvScanNumber(const char *value, T &number) {
  while (*value == ' ' || *value == '\t') ++value;
  if (*value == '+' && value[1] != '-') ++value;
  const char *end = value + std::strlen(value);
  T read{};
  const std::from_chars_result result = std::from_chars(value, end, read);
  if (result.ptr == value || result.ec != std::errc()) return false;
  number = read;
  return true;
}
