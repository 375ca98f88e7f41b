// Narrow texts of the toolkit are UTF-8; wide texts are UTF-16. Widening
// converts up to the first NUL; a text that is not valid UTF-8 gives the
// empty wide text. Both builds convert by the same code, without the
// runtime's locale, so camera strings outside ASCII survive the round trip.
#pragma once

#include <string>
#include <string_view>

#include "ptstring.h"

std::u16string pmtWiden(std::string_view text);
std::u16string pmtWiden(const ptstring<char> &text);
inline std::u16string pmtWiden(const std::string &text) { return pmtWiden(std::string_view(text)); }
inline std::u16string pmtWiden(const char *text) { return pmtWiden(std::string_view(text)); }
