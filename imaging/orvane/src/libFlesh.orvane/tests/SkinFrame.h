// A synthetic frame with skin in it and tables peaked over the skin
// colours, shared by the host-against-emulation suite and the benchmark.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace skin_frame {

// A small linear congruential sequence, the same on every run.
struct Sequence {
  std::uint32_t state;
  std::uint32_t next() {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  }
};

// Three planes (red, green, blue) of rows x cols one after another: a dark
// gradient background, a skin-coloured ellipse, a reddish rectangle and a
// bright bar on the right, with a little noise. Shapes scale with the frame.
inline std::vector<std::int16_t> frame(std::int32_t rows, std::int32_t cols, std::uint32_t seed) {
  Sequence s{seed};
  const std::size_t plane = static_cast<std::size_t>(rows) * cols;
  std::vector<std::int16_t> rgb(3 * plane);
  for (std::int32_t i = 0; i < rows; ++i)
    for (std::int32_t j = 0; j < cols; ++j) {
      std::int32_t r = 300 + 440 * j / cols, g = 280 + 288 * i / rows, b = 260 + 5 * (36 * i / rows + 44 * j / cols);
      const double di = (i - 5.0 * rows / 12) / (rows / 4.0), dj = (j - 7.0 * cols / 22) / (7.0 * cols / 44);
      if (di * di + dj * dj < 1) r = 2400, g = 1800, b = 1500;
      if (i >= 2 * rows / 3 && i < 8 * rows / 9 && j >= 7 * cols / 11 && j < 19 * cols / 22) r = 2200, g = 1500, b = 1300;
      if (j >= 10 * cols / 11) r = g = b = 3500;
      const std::int32_t noise = static_cast<std::int32_t>(s.next() % 41) - 20;
      const std::size_t p = static_cast<std::size_t>(i) * cols + j;
      rgb[p] = static_cast<std::int16_t>(r + noise);
      rgb[plane + p] = static_cast<std::int16_t>(g + noise);
      rgb[2 * plane + p] = static_cast<std::int16_t>(b - noise);
    }
  return rgb;
}

// The l, s and t tables, 32 entries each: l from bin 8, s around bin 9, t
// around bin 12.
inline std::vector<double> peakedTables() {
  std::vector<double> tables(96);
  for (int k = 0; k < 32; ++k) {
    tables[k] = k < 8 ? 0.1 : 0.9;
    tables[32 + k] = std::exp(-(k - 9) * (k - 9) / 8.0);
    tables[64 + k] = std::exp(-(k - 12) * (k - 12) / 10.0);
  }
  return tables;
}

}  // namespace skin_frame
