// A band-interleaved three-band analysis image over its own samples, for
// the dye-fade tests.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "OrvImageData.h"

struct DyefadeTestImage {
  // sample(band, row, column) gives each 16-bit value.
  DyefadeTestImage(std::int32_t width, std::int32_t height, std::int32_t bits,
                   const std::function<std::int16_t(std::int32_t, std::int32_t, std::int32_t)> &sample)
      : samples(static_cast<std::size_t>(width) * height * 3) {
    for (std::int32_t b = 0; b < 3; ++b)
      for (std::int32_t r = 0; r < height; ++r)
        for (std::int32_t c = 0; c < width; ++c) at(b, r, c, width, height) = sample(b, r, c);
    record.metric = ORV_PD12;
    record.layout = ORV_BAND_INTERLEAVED;
    record.packing = ORV_SINGLE_16;
    record.width = width;
    record.height = height;
    record.nBands = 3;
    record.bitsPerPixel = bits;
    record.lineStride = 0;
    record.image = samples.data();
  }

  std::int16_t &at(std::int32_t b, std::int32_t r, std::int32_t c, std::int32_t width, std::int32_t height) {
    return samples[(static_cast<std::size_t>(b) * height + r) * width + c];
  }
  std::int16_t sample(std::int32_t b, std::int32_t r, std::int32_t c) {
    return at(b, r, c, record.width, record.height);
  }

  std::vector<std::int16_t> samples;
  OrvImageData record;
};

// A fixed pseudo-random sequence, so that every run sees the same pictures.
class DyefadeTestRandom {
 public:
  explicit DyefadeTestRandom(std::uint32_t seed) : state(seed) {}
  // Uniform in [low, high].
  std::int32_t next(std::int32_t low, std::int32_t high) {
    state = state * 1664525u + 1013904223u;
    return low + static_cast<std::int32_t>((state >> 8) % static_cast<std::uint32_t>(high - low + 1));
  }

 private:
  std::uint32_t state;
};
