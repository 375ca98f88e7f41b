/*
 * Narrows UTF-16 unit by unit; a lone surrogate gives one "?", and a low surrogate is skipped only
 * directly after a high one.
 */
#include "pmtSingleByteText.h"

std::string pmtSingleByteText(const std::u16string &text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c < 0x80) {
      bytes += static_cast<char>(c);
      continue;
    }
    bytes += '?';
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) ++i;
  }
  return bytes;
}
