// The formatted-input engine behind the older library's "sscanf" and
// "fscanf": decimal integers, decimal floating-point numbers, words and
// characters; every other conversion ends the scan. Nothing is an error: a
// mismatch, a missing field or a number out of range ends the scan with the
// assignments made so far.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "emu.h"

namespace korvel {

struct TcdfsScanCount {
  std::uint32_t count = 0;     // assignments made
  std::size_t consumed = 0;    // input bytes passed
  bool operator==(const TcdfsScanCount &) const = default;
};

// Receives the bytes of each assignment, in order: 1 to n bytes for "c",
// a word and its zero byte for "s", 2 or 4 little-endian bytes for integers,
// a 4-byte float or an 8-byte double.
using TcdfsAssign = std::function<void(std::span<const std::uint8_t> bytes)>;

// The engine over host text.
TcdfsScanCount tcdfs_scan_text(std::string_view input, std::string_view format, const TcdfsAssign &assign);

// The engine for an import call in progress: assignment i is stored at the
// guest address in argument word 2 + i (word 0 is the text or the stream,
// word 1 the format). Stores that fail are ignored.
TcdfsScanCount oem_tcdfs_scan(EmuSession &session, std::string_view input, std::string_view format);

}  // namespace korvel
