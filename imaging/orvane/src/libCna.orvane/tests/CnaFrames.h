// Small analysis images for the CNA checks: pixel-interleaved red, green,
// blue samples with a record that points at them.
#pragma once

#include <cstdint>
#include <vector>

#include "OrvImageData.h"

namespace cna_testing {

struct CnaFrame {
  std::int32_t width = 0, height = 0;
  std::vector<std::int16_t> samples;

  OrvImageData record() {
    OrvImageData image;
    image.width = width;
    image.height = height;
    image.nBands = 3;
    image.image = samples.data();
    return image;
  }
};

// Every pixel the same.
inline CnaFrame flatFrame(std::int32_t width, std::int32_t height, std::int16_t value = 1500) {
  return {width, height, std::vector<std::int16_t>(static_cast<std::size_t>(3 * width * height), value)};
}

// Blocks of different levels with a fine texture: edges of many strengths
// around a mid grey. `colour` adds a strong, dark, red-blue tint to the
// lower half.
inline CnaFrame texturedFrame(std::int32_t width, std::int32_t height, bool colour = false) {
  CnaFrame frame{width, height, std::vector<std::int16_t>(static_cast<std::size_t>(3 * width * height))};
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      const std::int32_t block = ((x / 9) * 7 + (y / 7) * 3) % 11;
      const std::int32_t base = 700 + block * 160 + ((x * 37 + y * 53) % 41) + ((x * y) % 13) * 3;
      std::int16_t *pixel = &frame.samples[static_cast<std::size_t>(3 * (y * width + x))];
      pixel[0] = static_cast<std::int16_t>(base + (x % 5) * 4);
      pixel[1] = static_cast<std::int16_t>(base - 20 + (y % 3) * 6);
      pixel[2] = static_cast<std::int16_t>(base + 15);
      if (colour && y >= height / 2) {
        pixel[0] = static_cast<std::int16_t>(1700 + (x % 7) * 10);
        pixel[1] = static_cast<std::int16_t>(200 + (y % 5) * 10);
        pixel[2] = static_cast<std::int16_t>(300 + block * 20);
      }
    }
  }
  return frame;
}

// Grey blocks with a fine texture whose tones all lie above the CNA's
// pivot (1780 to 2460) but for `dark_columns` columns at the left edge
// (1250 to 1490): the edges of an over-exposed frame, few of them below
// the pivot.
inline CnaFrame overExposedFrame(std::int32_t width, std::int32_t height, std::int32_t dark_columns) {
  CnaFrame frame{width, height, std::vector<std::int16_t>(static_cast<std::size_t>(3 * width * height))};
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x) {
      const std::int32_t block = ((x / 9) * 7 + (y / 7) * 3) % 11;
      const std::int32_t texture = (x * 37 + y * 53) % 41;
      const std::int32_t level =
          x < dark_columns ? 1250 + block * 20 + texture : 1780 + block * 60 + texture + ((x * y) % 13) * 3;
      std::int16_t *pixel = &frame.samples[static_cast<std::size_t>(3 * (y * width + x))];
      pixel[0] = pixel[1] = pixel[2] = static_cast<std::int16_t>(level);
    }
  return frame;
}

// A photograph's analysis image: regions of some 12 × 10 samples, each a
// soft ramp about its own level, with the fine grain of film at the scan's
// noise (some ±12 code values). `level(u)` gives a region's level from a
// number u spread evenly over 0 … 1 in a fixed, scrambled order, so that the
// levels' histogram is the distribution that `level` draws.
template <class Level>
CnaFrame photographFrame(std::int32_t width, std::int32_t height, Level level) {
  CnaFrame frame{width, height, std::vector<std::int16_t>(static_cast<std::size_t>(3 * width * height))};
  const std::int32_t across = (width + 11) / 12;
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x) {
      const std::int32_t region = (y / 10) * across + x / 12;
      // Regions visit 0 … 1 in a scrambled order (a multiplicative step
      // modulo a prime).
      const double u = ((region * 7919 + 13) % 9973 + 0.5) / 9973.0;
      const double ramp = ((x % 12) - 5.5) * 6.0 + ((y % 10) - 4.5) * 4.0;
      const std::int32_t grain = ((x * 73 + y * 151) % 25) - 12;
      const auto value = static_cast<std::int16_t>(level(u) + ramp + grain);
      std::int16_t *pixel = &frame.samples[static_cast<std::size_t>(3 * (y * width + x))];
      pixel[0] = static_cast<std::int16_t>(value + 14);
      pixel[1] = value;
      pixel[2] = static_cast<std::int16_t>(value - 14);
    }
  return frame;
}

}  // namespace cna_testing
