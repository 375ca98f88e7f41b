// Conversions between narrow and wide (UTF-16) text for the settings and the
// byte streams, on the runtime's conversions.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

// The whole text; empty text gives empty text.
std::u16string wideFromNarrow(std::string_view text);
// Character by character: a character that does not convert to exactly one
// byte becomes `replacement`, or, when that is 0, the whole result is
// `fallback`.
std::string narrowFromWide(std::u16string_view text, char replacement, const std::string &fallback = std::string());
// The whole text; empty when it does not convert.
std::string narrow(std::u16string_view text);
// Wide text on a narrow stream, "?" for characters without a narrow form.
std::ostream &operator<<(std::ostream &stream, const std::u16string &text);
