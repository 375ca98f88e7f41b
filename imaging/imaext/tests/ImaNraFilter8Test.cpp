// The star-window sigma filter: the window's shape, the mean of the
// samples within the sigma (strict bounds), a bright pixel that survives or
// is smoothed as its sigma says, the row kernel against the per-pixel one
// on random images, and the refused set-ups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "ImaError.h"
#include "ImaNraFilter8.h"

namespace ima_nra_filter8_test {

// One band of width x height samples padded by N / 2 on every side (edge
// samples repeated), and its sigma row.
struct Band {
  std::int32_t width, height, n, h, line;
  std::vector<std::int16_t> samples;

  Band(const std::vector<std::int16_t> &image, std::int32_t width, std::int32_t height, std::int32_t n)
      : width(width), height(height), n(n), h(n / 2), line(width + n - 1),
        samples(static_cast<std::size_t>(line) * (height + n - 1)) {
    for (std::int32_t y = 0; y < height + n - 1; ++y)
      for (std::int32_t x = 0; x < line; ++x) {
        const std::int32_t sx = std::clamp(x - h, 0, width - 1), sy = std::clamp(y - h, 0, height - 1);
        samples[static_cast<std::size_t>(y) * line + x] = image[static_cast<std::size_t>(sy) * width + sx];
      }
  }
  // The filtered image: the top-left width x height part of the buffer.
  std::vector<std::int16_t> filtered(const std::vector<std::int16_t> &sigma, bool fast) {
    ImaNraFilter8 filter;
    filter.init(static_cast<std::int16_t>(n), 1, line, sigma.data(), static_cast<std::int32_t>(sigma.size()),
                samples.data());
    filter.filterBand(width, height, fast);
    std::vector<std::int16_t> out;
    for (std::int32_t y = 0; y < height; ++y)
      for (std::int32_t x = 0; x < width; ++x) out.push_back(samples[static_cast<std::size_t>(y) * line + x]);
    return out;
  }
};

std::vector<std::int16_t> sigmas(std::int16_t everywhere) { return std::vector<std::int16_t>(4096, everywhere); }

}  // namespace ima_nra_filter8_test

using namespace ima_nra_filter8_test;

TEST(ImaNraFilter8, StarWindowOfThree) {
  std::vector<std::int16_t> buffer(100);
  const std::vector<std::int16_t> sigma = sigmas(1);
  ImaNraFilter8 filter;
  filter.init(3, 1, 10, sigma.data(), 4096, buffer.data());
  // Diagonals and vertical of the top row, the centre row without the
  // centre, the bottom row, the centre last.
  EXPECT_EQ(filter.windowOffsets(), (std::vector<std::int32_t>{0, 1, 2, 10, 12, 20, 21, 22, 11}));
  filter.init(17, 2, 40, sigma.data(), 4096, buffer.data());
  EXPECT_EQ(filter.windowOffsets().size(), 4u * 17u - 3u);
  EXPECT_EQ(filter.windowOffsets().back(), 8 * 40 + 8 * 2);
}

TEST(ImaNraFilter8, BrightPixelKeptOrSmoothedAsItsSigmaSays) {
  std::vector<std::int16_t> image(25, 1000);
  image[12] = 4000;
  std::vector<std::int16_t> sigma = sigmas(50);
  for (bool fast : {false, true}) {
    Band kept(image, 5, 5, 3);
    EXPECT_EQ(kept.filtered(sigma, fast), image) << fast;
  }
  sigma[4000] = 4000;
  for (bool fast : {false, true}) {
    Band smoothed(image, 5, 5, 3);
    std::vector<std::int16_t> expected = image;
    expected[12] = 1333;  // (4000 + 8 x 1000) / 9
    EXPECT_EQ(smoothed.filtered(sigma, fast), expected) << fast;
  }
}

TEST(ImaNraFilter8, BoundsAreStrictAndAMeanTruncates) {
  struct Case {
    std::int16_t sigma;
    std::int16_t expected;
  };
  // One neighbour (the one to the right) 50 above a flat 1000.
  std::vector<std::int16_t> image(9, 1000);
  image[5] = 1050;
  for (const Case c : {Case{50, 1000}, Case{51, 1005}, Case{0, 1000}, Case{-3, 1000}}) {
    for (bool fast : {false, true}) {
      Band band(image, 3, 3, 3);
      EXPECT_EQ(band.filtered(sigmas(c.sigma), fast)[4], c.expected) << c.sigma << " " << fast;
    }
  }
  // Levels past the table use its last entry, never a sample beyond it.
  std::vector<std::int16_t> high(9, 30000);
  Band band(high, 3, 3, 3);
  const std::vector<std::int16_t> shortRow(100, 5);
  EXPECT_EQ(band.filtered(shortRow, false), high);
}

TEST(ImaNraFilter8, RowKernelEqualsThePerPixelOneOnRandomImages) {
  std::mt19937 random(20260401);
  std::uniform_int_distribution<int> level(0, 4095), spread(0, 400);
  for (std::int32_t n = 3; n <= 17; n += 2) {
    const std::int32_t width = 23, height = 19;
    std::vector<std::int16_t> image(static_cast<std::size_t>(width) * height);
    const int base = level(random);
    for (std::int16_t &sample : image)
      sample = static_cast<std::int16_t>(std::clamp(base + spread(random) - 200, 0, 4095));
    image[7] = 4095;
    image[8] = 0;
    std::vector<std::int16_t> sigma(4096);
    for (std::int16_t &s : sigma) s = static_cast<std::int16_t>(spread(random) / 4);
    Band plain(image, width, height, n), fast(image, width, height, n);
    EXPECT_EQ(fast.filtered(sigma, true), plain.filtered(sigma, false)) << n;
  }
}

TEST(ImaNraFilter8, RefusedSetUps) {
  std::vector<std::int16_t> buffer(100);
  const std::vector<std::int16_t> sigma = sigmas(1);
  struct Case {
    std::int16_t n;
    std::int32_t pixel, line;
    const std::int16_t *sigma;
    std::int32_t length;
    std::int16_t *buffer;
    std::uint32_t code;
    const char *message;
  };
  const Case cases[] = {
      {0, 1, 10, sigma.data(), 4096, buffer.data(), 13, "Invalid filter8 window size."},
      {4, 1, 10, sigma.data(), 4096, buffer.data(), 13, "Invalid filter8 window size."},
      {11, 1, 10, sigma.data(), 4096, buffer.data(), 13, "Invalid filter8 window size."},
      {3, 0, 10, sigma.data(), 4096, buffer.data(), 13, "Invalid filter8 window size."},
      {3, 1, 10, nullptr, 4096, buffer.data(), 4, "Invalid aSigma pointer."},
      {3, 1, 10, sigma.data(), 0, buffer.data(), 13, "Invalid aSigma array length."},
      {3, 1, 10, sigma.data(), 4096, nullptr, 4, "Invalid buffer pointer."},
  };
  for (const Case &c : cases) {
    ImaNraFilter8 filter;
    try {
      filter.init(c.n, c.pixel, c.line, c.sigma, c.length, c.buffer);
      ADD_FAILURE() << c.message << " was not thrown";
    } catch (const ImaError &error) {
      EXPECT_EQ(error.getCode(), c.code) << c.message;
      EXPECT_NE(std::string(error.getMessage()).find(c.message), std::string::npos) << error.getMessage();
    }
  }
  ImaNraFilter8 unset;
  EXPECT_THROW(unset.filterBand(1, 1, false), ImaError);
}
