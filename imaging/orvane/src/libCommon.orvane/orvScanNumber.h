// The number at the start of a parameter-file value, as the C library's
// scan conversions ("%hd", "%ld", "%f", "%lf") take it: leading blanks, an
// optional sign, the longest number, anything after it ignored. Read with
// std::from_chars, so neither the process's locale nor the emulated runtime's
// scanf decides what a decimal point is.
#pragma once

#include <charconv>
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
