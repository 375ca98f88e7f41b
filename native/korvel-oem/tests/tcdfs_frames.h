// Synthetic analysis frames for the TCDFS stage's tests and benchmark: each
// frame a smooth scene around the working aim with its own exposure and
// colour cast, textured at the scale of the balance grid. The film's cast
// grows with exposure (red up, blue down), so the roll statistics find a
// tilted grey line and the scanner tables bend.
#pragma once

#include <cstdint>
#include <vector>

#include "tcdfs_frame.h"

namespace korvel {

inline TcdfsFrame tcdfs_test_frame(std::size_t rows, std::size_t columns, std::uint32_t seed) {
  TcdfsFrame frame(rows, columns, 3);
  const int exposure = static_cast<int>(seed * 37 % 300) - 150;
  const int cast[3] = {static_cast<int>(seed * 13 % 80) - 40 + exposure * 2 / 5,
                       static_cast<int>(seed * 29 % 60) - 30,
                       static_cast<int>(seed * 17 % 90) - 45 - exposure * 2 / 5};
  std::uint32_t noise = seed * 2654435761u + 12345u;
  for (std::size_t y = 0; y < rows; ++y)
    for (std::size_t x = 0; x < columns; ++x) {
      noise = noise * 1664525u + 1013904223u;
      // A gradient, a checker of the balance grid's cell size (so cells are
      // textured) and some noise.
      const int checker = ((y * 36 / rows + x * 36 / columns) % 2 == 0) ? 200 : -200;
      const int scene = static_cast<int>((y * 600) / rows) - 300 + static_cast<int>((x * 400) / columns) + checker +
                        static_cast<int>(noise >> 25) - 64;
      for (std::size_t k = 0; k < 3; ++k)
        frame.samples[(y * columns + x) * 3 + k] = static_cast<std::int16_t>(1600 + exposure + cast[k] + scene);
    }
  return frame;
}

inline std::vector<TcdfsFrame> tcdfs_test_roll(std::size_t count, std::size_t rows, std::size_t columns,
                                               std::uint32_t first_seed = 1) {
  std::vector<TcdfsFrame> frames;
  for (std::size_t i = 0; i < count; ++i)
    frames.push_back(tcdfs_test_frame(rows, columns, first_seed + static_cast<std::uint32_t>(i)));
  return frames;
}

}  // namespace korvel
