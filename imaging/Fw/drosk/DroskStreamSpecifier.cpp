#include "DroskStreamSpecifier.h"

#include <cstring>

#include "DroskTextConversion.h"

std::string streamSpecifierText(const std::u16string &specifier) { return narrowFromWide(specifier, '?'); }

bool streamSpecifierHasPrefix(const std::u16string &specifier, const char *prefix) {
  const std::size_t n = std::strlen(prefix);
  if (specifier.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    char16_t c = specifier[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != static_cast<unsigned char>(prefix[i])) return false;
  }
  return true;
}
