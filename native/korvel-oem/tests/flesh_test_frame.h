// A frame on the roll's 12-bit working scale for the flesh stage's suites:
// a grey ramp and, when asked for, a skin-coloured ellipse in its middle,
// with a little fixed noise.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pixel_maps.h"

namespace korvel::testing {

// A colour chart's light skin one stop too bright on the working scale
// (red, green, blue), some 180 above the shipped aim.
inline constexpr std::uint16_t kFleshSkin[3] = {2187, 2064, 1996};

inline Array3<std::uint16_t> flesh_frame(std::size_t rows, std::size_t columns, bool skin) {
  Array3<std::uint16_t> frame(rows, columns, 3);
  std::uint32_t state = 2024;
  for (std::size_t y = 0; y < rows; ++y)
    for (std::size_t x = 0; x < columns; ++x) {
      state = state * 1664525u + 1013904223u;
      const int noise = static_cast<int>((state >> 8) % 31) - 15;
      const double dy = (static_cast<double>(y) - rows / 2.0) / (rows / 4.0);
      const double dx = (static_cast<double>(x) - columns / 2.0) / (columns / 5.0);
      const bool inside = skin && dy * dy + dx * dx < 1.0;
      const int grey = 1500 + static_cast<int>(600 * x / columns);
      for (std::size_t c = 0; c < 3; ++c)
        frame.samples[(y * columns + x) * 3 + c] = static_cast<std::uint16_t>((inside ? kFleshSkin[c] : grey) + noise);
    }
  return frame;
}

}  // namespace korvel::testing
