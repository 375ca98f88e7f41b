// Unicode case folding for sort keys.
#pragma once

#include <string>
#include <string_view>

namespace korvel {

// The UTF-8 text with every character mapped to its lower case.
std::string unicode_lower(std::string_view utf8);

}  // namespace korvel
