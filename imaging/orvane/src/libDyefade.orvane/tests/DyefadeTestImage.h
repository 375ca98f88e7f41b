// A band-interleaved three-band analysis image of the given depth over its
// own samples, for the dye-fade tests.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>

#include "OrvDyefadeResults.h"
#include "OrvSamplePicture.h"

struct DyefadeTestImage {
  // sample(band, row, column) gives each 16-bit value.
  DyefadeTestImage(std::int32_t width, std::int32_t height, std::int32_t bits,
                   const std::function<std::int16_t(std::int32_t, std::int32_t, std::int32_t)> &sample)
      : picture(width, height, ORV_BAND_INTERLEAVED) {
    picture.data.bitsPerPixel = bits;
    picture.fill([&](std::int32_t x, std::int32_t y, std::int32_t b) { return sample(b, y, x); });
  }
  DyefadeTestImage(const DyefadeTestImage &other) : picture(other.picture) {
    picture.data.image = picture.samples.data();
  }
  DyefadeTestImage &operator=(const DyefadeTestImage &) = delete;

  OrvImageData &record() { return picture.data; }
  std::vector<orvPixel_t> &samples() { return picture.samples; }
  std::int16_t &at(std::int32_t b, std::int32_t r, std::int32_t c) {
    orvPixel_t *address = nullptr;
    picture.data.getPixelAddress(c, r, b, address);
    return *address;
  }
  std::int16_t sample(std::int32_t b, std::int32_t r, std::int32_t c) { return at(b, r, c); }

  orv_testing::OrvSamplePicture picture;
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

// Whether every float of the results, from the automatic limits to the
// scale, is a number.
inline bool dyefadeResultsFinite(const OrvDyefadeResults &r) {
  for (const float *f = &r.autoGoRedLo; f <= &r.scale; ++f)
    if (!std::isfinite(*f)) return false;
  return true;
}
