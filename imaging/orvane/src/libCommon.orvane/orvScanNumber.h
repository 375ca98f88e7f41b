// The number at the start of a parameter-file value, as the C library's
// scan conversions ("%hd", "%ld", "%f", "%lf") take it: leading blanks, an
// optional sign, the longest number, anything after it ignored. Read with
// std::from_chars, so neither the process's locale nor the emulated runtime's
// scanf decides what a decimal point is.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <system_error>

// False when no number starts the text or it does not fit T; the value is
// then left as it was.
template <class T>
bool orvScanNumber(const char *text, T &value) {
  if (text == nullptr) return false;
  while (*text == ' ' || *text == '\t') ++text;
  if (*text == '+' && text[1] != '-' && text[1] != '+') ++text;
  const char *end = text + std::strlen(text);
  T read{};
  const std::from_chars_result result = std::from_chars(text, end, read);
  if (result.ptr == text || result.ec != std::errc()) return false;
  value = read;
  return true;
}

// N numbers one after another, as "%hd %hd %hd" takes them (blanks, tabs
// and line ends before each); false when one is missing or does not fit T,
// the values then left as they were. A number too large for T is refused
// rather than wrapped, so that both builds of the library read the same
// value from the same file.
template <class T, std::size_t N>
bool orvScanNumbers(const char *text, T (&values)[N]) {
  if (text == nullptr) return false;
  const char *at = text;
  const char *const end = text + std::strlen(text);
  T read[N]{};
  for (T &number : read) {
    while (at != end && (*at == ' ' || *at == '\t' || *at == '\r' || *at == '\n' || *at == '\v' || *at == '\f')) ++at;
    if (at != end && *at == '+' && at + 1 != end && at[1] != '-' && at[1] != '+') ++at;
    const std::from_chars_result result = std::from_chars(at, end, number);
    if (result.ptr == at || result.ec != std::errc()) return false;
    at = result.ptr;
  }
  std::copy(read, read + N, values);
  return true;
}
