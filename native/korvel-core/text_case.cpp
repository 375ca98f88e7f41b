#include "text_case.h"

#include <locale.h>
#include <wctype.h>

#include <cstdint>

#include "c_strings.h"

namespace korvel {
namespace {

// The UTF-8 locale whose character classes hold the Unicode case mappings;
// created once, never freed.
locale_t unicode_locale() {
  static locale_t loc = [] {
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return l;
  }();
  return loc;
}

// Decodes one code point of valid UTF-8 at `i` and advances `i`.
char32_t decode(std::string_view s, std::size_t &i) {
  auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = b(i);
  if (c < 0x80) return s[i++];
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
  char32_t cp = c & (0x3F >> extra);
  ++i;
  for (int k = 0; k < extra && i < s.size(); ++k) cp = (cp << 6) | (b(i++) & 0x3F);
  return cp;
}

}  // namespace

std::string unicode_lower(std::string_view utf8) {
  locale_t loc = unicode_locale();
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp = decode(utf8, i);
    if (cp < 0x80) {
      if (cp >= 'A' && cp <= 'Z') cp += 'a' - 'A';
    } else if (loc != static_cast<locale_t>(0)) {
      cp = static_cast<char32_t>(towlower_l(static_cast<wint_t>(cp), loc));
    }
    append_utf8(out, cp);
  }
  return out;
}

}  // namespace korvel
