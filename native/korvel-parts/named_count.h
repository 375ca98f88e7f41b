// How many items of a list a text names when it names the first few and
// counts the rest ("a, b, c, d, e and 2 more"): where only one would be
// left to count, it is named instead, in about the room "and 1 more" takes.
// One rule for the texts of the native library (an open's refusal) and of
// the application (its notices), which each build their lists in their
// own strings.
#pragma once

#include <cstddef>

namespace korvel {

// Of `count` items, with the first `named` named: how many are named.
constexpr std::size_t named_count(std::size_t count, std::size_t named) {
  return count <= named + 1 ? count : named;
}

}  // namespace korvel
