// Wide (UTF-16) to narrow (UTF-8) text, character by character: a
// character with no UTF-8 form (a lone surrogate) becomes `fill`, or, when
// `fill` is NUL, the whole result is `fallback`.
#pragma once

#include <string>
#include <string_view>

#include "ptstring.h"

ptstring<char> pmtNarrow(std::u16string_view text, char fill = '?', const ptstring<char> &fallback = ptstring<char>());

// The shared string's characters up to its first NUL.
std::string makeStringFromCStr(const ptstring<char> &text);
