// A large file written past the page cache. A buffered write of an export
// makes the kernel find, clear and account a fresh cache page for every 4 KiB
// of it, which on a small machine costs about as much processor time as
// rendering the picture; a direct write hands the bytes to the disk from a
// buffer of our own instead. The file's bytes are the same either way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <span>

namespace korvel {

// Bytes gathered for one direct write: large enough that the disk streams.
inline constexpr std::size_t kUncachedChunk = std::size_t{8} << 20;

// Writes `parts`, one after another, from the start of the empty file open
// for writing at `fd` (which stays the caller's, its flags as they were).
// The bytes go through an aligned buffer of `chunk` bytes (a multiple of
// 4 KiB) in direct writes, the last padded to a whole block and the file then
// cut to its length; where the file system takes no direct writes, or
// refuses one, the rest goes through the cache as ordinary writes. Throws
// Failure "<name>: <system text>" when writing fails.
void write_uncached(int fd, const std::filesystem::path &name,
                    std::initializer_list<std::span<const std::uint8_t>> parts,
                    std::size_t chunk = kUncachedChunk);

}  // namespace korvel
