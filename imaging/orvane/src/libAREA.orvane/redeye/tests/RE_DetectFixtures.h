// Small parameter sets and images for the detector's tests.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "JImage.h"
#include "RE_Parameters.h"

namespace re_detect_fixtures {

// A red-eye colour table over Y 0..100, H 0..360 and S 0..100 with two bins
// per axis; cell(j, k) gives the value of hue bin j and saturation bin k.
inline std::string colorTableText(const std::function<double(int, int)> &cell) {
  std::string text = "0 100 2\n0 360 2\n0 100 2\n";
  for (int k = 0; k <= 2; ++k)
    for (int j = 0; j <= 2; ++j)
      for (int i = 0; i <= 2; ++i) text += "0 0 0 " + std::to_string(cell(j, k)) + "\n";
  return text;
}

// MaxValue 255, a table that accepts every colour unless `rejectGrey`, when
// colours below 25 % saturation are refused.
inline std::unique_ptr<RE_Parameters> parameters(bool rejectGrey = false) {
  auto set = std::make_unique<RE_Parameters>();
  set->MaxValue = 255;
  set->UseMMX = 0;
  const std::string text = colorTableText([rejectGrey](int, int k) { return rejectGrey && k == 0 ? 0.0 : 0.5; });
  EXPECT_EQ(set->REColor.ReadText(text.data(), text.size()), 1);
  return set;
}

inline std::unique_ptr<JImage16> rgbImage(int width, int height, std::int16_t r, std::int16_t g, std::int16_t b) {
  std::unique_ptr<JImage16> image(JImage16::create("rgb", width, height, 3, 255));
  image->fill(0);
  for (int y = 1; y <= height; ++y)
    for (int x = 1; x <= width; ++x) {
      image->at(x, y, 1) = r;
      image->at(x, y, 2) = g;
      image->at(x, y, 3) = b;
    }
  return image;
}

inline void setPixel(JImage16 &image, int x, int y, std::int16_t r, std::int16_t g, std::int16_t b) {
  image.at(x, y, 1) = r;
  image.at(x, y, 2) = g;
  image.at(x, y, 3) = b;
}

template <class Sample>
std::unique_ptr<JImage<Sample>> randomImage(int width, int height, int planes, int maxValue, unsigned seed) {
  std::unique_ptr<JImage<Sample>> image(JImage<Sample>::create("random", width, height, planes, maxValue));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> value(0, maxValue);
  for (std::int32_t i = 0; i < image->totalSamples; ++i) image->samples[i] = static_cast<Sample>(value(random));
  return image;
}

inline std::unique_ptr<JImage8> mask8(int width, int height) {
  std::unique_ptr<JImage8> mask(JImage8::create("mask", width, height, 1, 255));
  mask->fill(0);
  return mask;
}

}  // namespace re_detect_fixtures
