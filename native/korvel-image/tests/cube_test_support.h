// Values shared by the pipeline's test suites.
#pragma once

#include <cstdint>
#include <limits>

#include "colour.h"

namespace korvel::testing {

inline constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The output cube of n points a side that maps every colour to itself.
inline ColourCube identity_cube(std::uint32_t n) {
  ColourCube cube;
  cube.points = n;
  for (std::uint32_t r = 0; r < n; ++r)
    for (std::uint32_t g = 0; g < n; ++g)
      for (std::uint32_t b = 0; b < n; ++b)
        for (std::uint32_t v : {r, g, b}) cube.values.push_back(static_cast<float>(v) / static_cast<float>(n - 1));
  return cube;
}

}  // namespace korvel::testing
