#include "colour_difference_median.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace korvel {
namespace {

using Pixels = std::vector<std::array<std::uint16_t, 4>>;

const std::uint16_t (*samples_of(const Pixels &p))[4] { return reinterpret_cast<const std::uint16_t(*)[4]>(p.data()); }

// A grey image of rows × columns at level 1000 whose `red` and `blue` give
// each pixel's departure from the grey.
Pixels grey(std::size_t rows, std::size_t columns) {
  return Pixels(rows * columns, std::array<std::uint16_t, 4>{1000, 1000, 1000, 0});
}

// A demosaic's false colour is a colour difference no neighbour shares: a
// lone pixel's goes and a line of one pixel's goes, while the edge of a
// coloured area (shared along it) stays where it is, up to the image's
// border.
TEST(ColourDifferenceMedian, TakesOutLoneColourAndKeepsColourEdges) {
  constexpr std::size_t rows = 12, columns = 10;
  struct Case {
    const char *what;
    bool (*coloured)(std::size_t y, std::size_t x);
    bool kept;  // whether the colour stays on the coloured pixels
  } cases[] = {
      {"a lone pixel", [](std::size_t y, std::size_t x) { return y == 5 && x == 4; }, false},
      {"a line one pixel wide", [](std::size_t, std::size_t x) { return x == 4; }, false},
      {"a corner pixel", [](std::size_t y, std::size_t x) { return y == 0 && x == 0; }, false},
      {"the right half", [](std::size_t, std::size_t x) { return x >= 5; }, true},
      {"the bottom four rows", [](std::size_t y, std::size_t) { return y >= 8; }, true},
  };
  for (const Case &c : cases) {
    Pixels image = grey(rows, columns);
    for (std::size_t y = 0; y < rows; ++y)
      for (std::size_t x = 0; x < columns; ++x)
        if (c.coloured(y, x)) {
          image[y * columns + x][0] = 1600;
          image[y * columns + x][2] = 700;
        }
    std::vector<float> red, blue;
    ColourDifferenceRoom room;
    colour_difference_medians(samples_of(image), rows, columns, 0, rows, red, blue, room);
    for (std::size_t y = 0; y < rows; ++y)
      for (std::size_t x = 0; x < columns; ++x) {
        const bool colour = c.kept && c.coloured(y, x);
        ASSERT_EQ(red[y * columns + x], colour ? 600.0f : 0.0f) << c.what << " at " << y << ", " << x;
        ASSERT_EQ(blue[y * columns + x], colour ? -300.0f : 0.0f) << c.what << " at " << y << ", " << x;
      }
  }
}

// Rows taken in bands, as the workers of a pool take them (one room kept
// from band to band), come out as the whole image does.
TEST(ColourDifferenceMedian, BandsGiveTheWholeImagesMedians) {
  constexpr std::size_t rows = 23, columns = 17;
  Pixels image = grey(rows, columns);
  std::uint32_t state = 7;
  for (auto &p : image)
    for (int c : {0, 1, 2}) {
      state = state * 1664525u + 1013904223u;
      p[c] = static_cast<std::uint16_t>(state >> 16);
    }
  std::vector<float> red, blue, band_red, band_blue;
  ColourDifferenceRoom room;
  colour_difference_medians(samples_of(image), rows, columns, 0, rows, red, blue, room);
  for (std::size_t band : {1u, 2u, 5u, 9u}) {
    for (std::size_t first = 0; first < rows; first += band) {
      const std::size_t last = std::min(rows, first + band);
      colour_difference_medians(samples_of(image), rows, columns, first, last, band_red, band_blue, room);
      for (std::size_t i = 0; i < band_red.size(); ++i) {
        ASSERT_EQ(band_red[i], red[first * columns + i]) << "band " << band << " from " << first;
        ASSERT_EQ(band_blue[i], blue[first * columns + i]) << "band " << band << " from " << first;
      }
    }
  }
}

}  // namespace
}  // namespace korvel
