// Files that a folder from elsewhere may hold: a roll folder, the scanner
// data, the work folder. Whatever name a FIFO, a device or a folder takes
// there, opening it never waits and it is never read as a file.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <vector>

namespace korvel {

// Opens `path` with `flags` (and `mode` when the flags create it) and returns
// the descriptor. The open cannot wait: a FIFO without its other end or a
// device would hold it. What was opened is then checked on the descriptor,
// not the path, so a swap after any earlier look cannot slip anything else
// in. Throws Failure "<path>: <system error text>", "<path>: Is a directory"
// for a folder and "<path>: not a regular file" for anything else that is
// not one.
int open_regular_file(const std::filesystem::path &path, int flags, mode_t mode = 0);

// The first `limit` bytes of the regular file at `path` (all of them by
// default). Throws as open_regular_file does, and "<path>: <system error
// text>" when reading fails.
std::vector<std::uint8_t> read_regular_file(const std::filesystem::path &path,
                                            std::size_t limit = std::numeric_limits<std::size_t>::max());

}  // namespace korvel
