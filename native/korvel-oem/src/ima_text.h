// Texts of the imaging library's emulated process: its wide texts read from
// guest memory, and the conversions between UTF-16, UTF-8 and the process's
// code page (Latin-1).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "emu.h"

namespace korvel {

// The UTF-16 units at `address` up to their zero, at most `limit` of them.
std::vector<std::uint16_t> ima_read_wide(EmuSession &session, std::uint32_t address, std::size_t limit = 1 << 20);

// UTF-8 as UTF-16: a malformed sequence becomes U+FFFD and sets `invalid`;
// `strict` stops at the first one and gives nothing.
std::vector<std::uint16_t> ima_utf16_of_utf8(std::string_view bytes, bool strict, bool &invalid);

// UTF-16 as UTF-8; a lone surrogate becomes U+FFFD.
std::string ima_utf8_of_utf16(const std::vector<std::uint16_t> &wide);

std::string ima_utf8_of_latin1(std::string_view text);

}  // namespace korvel
