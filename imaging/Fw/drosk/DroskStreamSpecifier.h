// How the byte streams read a specifier: its narrow, lower-cased form for
// the prefix tests, and its narrow form for messages.
#pragma once

#include <string>

// The specifier as narrow text ("?" for characters without a narrow form).
std::string streamSpecifierText(const std::u16string &specifier);
// Whether the specifier begins with `prefix` (lower case) in any letter case.
bool streamSpecifierHasPrefix(const std::u16string &specifier, const char *prefix);
