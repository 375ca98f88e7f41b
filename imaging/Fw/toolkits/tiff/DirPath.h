// The way to a directory: the first step picks a main directory by index,
// each further step the index-th sub-directory under a pointer tag.
#pragma once

#include <cstdint>
#include <vector>

struct DirPathStep {
  std::uint32_t tag;
  std::uint16_t index;
};

using DirPath = std::vector<DirPathStep>;
