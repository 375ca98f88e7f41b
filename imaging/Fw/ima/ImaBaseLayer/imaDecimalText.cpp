#include "imaDecimalText.h"

#include <charconv>

// Like imaNumberText, through std::to_chars rather than the runtime's
// formatter. 400 characters hold any double in fixed notation.
std::string imaDecimalText(double value) {
  char text[400];
  const std::to_chars_result result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
  return std::string(text, result.ptr);
}
