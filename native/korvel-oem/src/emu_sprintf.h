// The formatted printing of the flesh session's "sprintf" and "vsprintf":
// the conversions d, i, u, x, X, c, s, e, f, g and %, the flags "-" and
// "0" (" " and "+" are read and have no effect), width and precision;
// arguments are read from guest memory one after another (4 bytes a word,
// 8 a double). Any other conversion byte prints "?" and takes no argument.
#pragma once

#include <cstdint>
#include <string>

#include "emu.h"

namespace korvel {

// The text of `format` with the arguments read from `arguments` on.
std::string emu_format(EmuSession &session, const std::string &format, std::uint32_t arguments);

// Writes the text of the format at `format` and a zero byte at `output`;
// returns the text's length.
std::uint32_t emu_sprintf(EmuSession &session, std::uint32_t output, std::uint32_t format, std::uint32_t arguments);

}  // namespace korvel
