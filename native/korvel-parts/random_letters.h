// Random words of lower-case letters and digits, for names the program
// makes beside a user's files (a temporary part, a running window's work
// folder): hidden among them, and never the same twice by chance.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korvel {

// `count` random characters of [0-9a-z], from the kernel's source.
std::string random_letters(std::size_t count);

// True when every character of `word` is one random_letters gives.
bool are_random_letters(std::string_view word);

}  // namespace korvel
