#include "imaNumberText.h"

#include <charconv>

// std::to_chars gives printf's "%g" text without the runtime's formatter,
// which in the emulated library would reach the runtime's locale and errno.
std::string imaNumberText(double value) {
  char text[32];
  const std::to_chars_result result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
  return std::string(text, result.ptr);
}
