// The per-thread last error of the byte-returning calls.
#pragma once

#include <string>
#include <string_view>

namespace korvel {

void set_last_error(std::string_view text);
// The calling thread's text; empty before its first failure.
const std::string &last_error();

}  // namespace korvel
