#include "DroskTextConversion.h"

#include "DroskPlatform.h"

std::u16string wideFromNarrow(std::string_view text) {
  return text.empty() ? std::u16string() : drosk_platform::wideFromNarrow(text);
}

std::string narrowFromWide(std::u16string_view text, char replacement, const std::string &fallback) {
  std::string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    char byte = 0;
    if (drosk_platform::narrowCharFromWide(c, byte)) {
      out.push_back(byte);
    } else if (replacement != 0) {
      out.push_back(replacement);
    } else {
      return fallback;
    }
  }
  return out;
}

std::string narrow(std::u16string_view text) {
  std::string out;
  return drosk_platform::narrowFromWide(text, out) ? out : std::string();
}

std::ostream &operator<<(std::ostream &stream, const std::u16string &text) {
  return stream << narrowFromWide(text, '?');
}
