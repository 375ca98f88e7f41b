// How the emulated entries of the colour engine hand an error back to the
// caller: its code as the result, and its function and message (the lines
// after its description line, which holds the time) as a NUL-ended text of
// at most `size` bytes.
#pragma once

#include <cstdint>

#include "OrvError.h"

inline std::uint32_t orvGuestReport(const OrvErrorPtr &error, char *text, std::uint32_t size) {
  if (size == 0) return error ? error->getCode() : 0;
  text[0] = '\0';
  if (!error) return 0;
  // Copied by hand: the emulated process answers no string routines.
  const char *shown = error->getMessage();
  for (const char *c = shown; *c != '\0'; ++c)
    if (*c == '\n') {
      shown = c + 1;
      break;
    }
  std::uint32_t n = 0;
  for (; n + 1 < size && shown[n] != '\0'; ++n) text[n] = shown[n];
  text[n] = '\0';
  return error->getCode();
}
