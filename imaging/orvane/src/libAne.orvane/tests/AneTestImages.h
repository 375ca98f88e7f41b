// Small synthetic images for the noise estimator's tests: flat patches with
// Gaussian noise of a known sigma (independent per band, or one draw shared
// by the three bands), and random images for comparing the filters with
// plain restatements of their rules.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>

#include "IemTImage.h"

namespace ane_test_images {

// Three planes of rows x cols at `level`, plus rounded Gaussian noise of
// `sigma`; `shared` draws once per pixel for all three bands.
inline IemTImage<short> noisyFlat(std::int32_t rows, std::int32_t cols, int level, double sigma,
                                  std::uint32_t seed, bool shared = false) {
  IemTImage<short> image(3, rows, cols);
  std::mt19937 random(seed);
  std::normal_distribution<double> noise(0.0, sigma);
  for (std::int32_t y = 0; y < rows; ++y)
    for (std::int32_t x = 0; x < cols; ++x) {
      const double common = noise(random);
      for (std::int32_t b = 0; b < 3; ++b) {
        const double n = shared ? common : noise(random);
        image.getTPlane(b).getRow(y)[x] = static_cast<short>(std::lround(level + n));
      }
    }
  return image;
}

// Uniform samples in [low, high] on every plane.
inline IemTImage<short> randomImage(std::int32_t planes, std::int32_t rows, std::int32_t cols, int low, int high,
                                    std::uint32_t seed) {
  IemTImage<short> image(planes, rows, cols);
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> value(low, high);
  for (std::int32_t b = 0; b < planes; ++b)
    for (std::int32_t y = 0; y < rows; ++y)
      for (std::int32_t x = 0; x < cols; ++x) image.getTPlane(b).getRow(y)[x] = static_cast<short>(value(random));
  return image;
}

}  // namespace ane_test_images
