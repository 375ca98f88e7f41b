// A whole file in one block of memory.
#pragma once

#include <cstdint>
#include <string>

// 0 with `block` (new[], the caller's) and `size` set; -1 when the file
// cannot be opened or read, -2 when the block cannot be allocated.
std::int32_t readWholeFile(const std::string &path, std::uint8_t *&block, std::size_t &size);
