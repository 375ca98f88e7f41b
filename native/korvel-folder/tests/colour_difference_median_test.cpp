#include "colour_difference_median.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "dng.h"
#include "raw_decode.h"
#include "temp_dir.h"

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

namespace syn = korvel::synthetic;

// The share of a decoded frame's pixels, a few pixels in from its edges,
// whose colour departs from the film base's by more than `chroma` of a
// density: on a neutral scene every pixel keeps the base's colour.
double false_colour_share(const DecodedRaw &raw, const syn::FilmStrip &strip, double chroma) {
  std::size_t coloured = 0, pixels = 0;
  for (auto y = static_cast<std::size_t>(strip.frame_top) + 3; y + 3 < strip.frame_bottom; ++y)
    for (auto x = static_cast<std::size_t>(strip.frame_left) + 3; x + 3 < strip.frame_right; ++x) {
      double density[3];
      for (std::size_t k = 0; k < 3; ++k)
        density[k] = std::log10(std::max<double>(raw.image.at(y, x, k), 1.0) / (65535.0 * strip.base[k]));
      ++pixels;
      if (std::max(std::abs(density[0] - density[1]), std::abs(density[2] - density[1])) > chroma) ++coloured;
    }
  return static_cast<double>(coloured) / static_cast<double>(pixels);
}

// Through the whole decode of a camera raw of a negative (its mosaic far
// from balanced, so the demosaic works in balanced colours): neutral detail
// at the finest scale, where the demosaic alone guesses colour wrong, comes
// back neutral once the colour differences have had their median. Each
// case's bound on the pixels off by more than 0.3 of a density lies
// between what the decode leaves and what the demosaic alone left (lone
// dots 0 and 3 %, diagonal lines 0.6 and 18 %, the texture 3 and 12 %).
TEST(ColourDifferenceMedian, TheDecodeTakesFalseColourOutOfFineNeutralDetail) {
  const auto neutral = [](bool bright) {
    const float v = bright ? 0.80f : 0.05f;
    return syn::Rgb{v, v, v};
  };
  struct Case {
    const char *what;
    syn::PixelLight light;
    double most;  // share of the pixels
  } cases[] = {
      {"lone dots", [&](std::uint32_t x, std::uint32_t y, std::uint32_t, std::uint32_t) {
         return neutral(x % 4 == 1 && y % 4 == 2);
       }, 0.01},
      {"diagonal lines one pixel wide", [&](std::uint32_t x, std::uint32_t y, std::uint32_t, std::uint32_t) {
         return neutral((x + y) % 3 == 0);
       }, 0.02},
      {"a speckled texture", [](std::uint32_t x, std::uint32_t y, std::uint32_t, std::uint32_t) {
         std::uint32_t h = (x * 73856093u) ^ (y * 19349663u);
         h = (h ^ (h >> 13)) * 1274126177u;
         const float v = 0.05f + 0.75f * static_cast<float>((h >> 8) & 1023u) / 1023.0f;
         return syn::Rgb{v, v, v};
       }, 0.06},
  };
  for (const Case &c : cases) {
    testing::TempDir dir;
    const syn::FilmStrip strip = syn::picture_strip(240, 160, {0.80f, 0.40f, 0.20f}, c.light);
    syn::write_file(dir / "detail.dng", syn::cfa_dng(strip));
    const DecodedRaw raw = raw_folder_decode_raw(dir / "detail.dng");
    EXPECT_LT(false_colour_share(raw, strip, 0.3), c.most) << c.what;
  }
}

}  // namespace
}  // namespace korvel
