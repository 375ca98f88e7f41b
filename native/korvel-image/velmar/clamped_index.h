#pragma once

#include <algorithm>
#include <cstddef>

namespace korvel {

// A position along a plane's side moved onto the nearest sample: the
// infrared filters read past the edges as if the edge sample repeated.
inline std::size_t clamped_index(std::ptrdiff_t i, std::size_t size) {
  return static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(i, 0, static_cast<std::ptrdiff_t>(size) - 1));
}

}  // namespace korvel
