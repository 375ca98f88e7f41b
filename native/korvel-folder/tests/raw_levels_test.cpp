// The black and white levels of a DNG as the road reads them: the black
// level's repeat, its values (whole or rational), its deltas, the white
// level and the masked areas, each written by the synthetic writer in a way
// the format allows (the samples over each photosite's own black) or does
// not. An allowed one opens as its twin (the same picture written with one
// black level), whatever the decoder would have made of the tags itself;
// another is refused by a text naming the file once and what is wrong.
#include <gtest/gtest.h>
#include <libraw/libraw.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "dng.h"
#include "film_base_gains.h"
#include "raw_ending.h"
#include "temp_dir.h"

namespace korvel {
namespace raw_levels_test {
namespace {

namespace syn = korvel::synthetic;
using testing::TempDir;
using Options = syn::DngOptions;
using Deltas = std::vector<std::pair<std::int32_t, std::int32_t>>;

// A raw of 96 x 64 pixels (a mosaic's active area) as the options write it.
std::vector<std::uint8_t> raw_of(bool mosaic, const Options &options) {
  const syn::FilmStrip strip = syn::standard_strip(96, 64);
  return mosaic ? syn::cfa_dng(syn::seen_by_camera(strip), options) : syn::linear_dng(strip, options);
}

using Opened = testing::RawEnding;

// What opening `bytes` written to `path` ended with.
Opened opened(const std::filesystem::path &path, const std::vector<std::uint8_t> &bytes) {
  syn::write_file(path, bytes);
  return testing::raw_ending(path);
}

// Deltas of `count` columns or rows, the one of index k being `delta(k)`
// over `denominator`.
Deltas deltas(std::size_t count, const std::function<std::int32_t(std::size_t)> &delta, std::int32_t denominator = 1) {
  Deltas out;
  for (std::size_t k = 0; k < count; ++k) out.push_back({delta(k), denominator});
  return out;
}

// A masked border of 4 rows above and 8 columns left of the picture.
Options bordered() {
  Options o;
  o.margin_top = 4;
  o.margin_left = 8;
  return o;
}

// The first `rows` rows of the one uncompressed strip of 16-bit samples
// (the file's last bytes) of a raw `width` photosites wide set to `value`:
// masked pixels that hold another level than the black.
void set_first_rows(std::vector<std::uint8_t> &bytes, std::size_t width, std::size_t height, std::size_t rows,
                    std::uint16_t value) {
  const std::size_t strip = bytes.size() - 2 * width * height;
  for (std::size_t i = 0; i < rows * width; ++i) {
    bytes[strip + 2 * i] = static_cast<std::uint8_t>(value);
    bytes[strip + 2 * i + 1] = static_cast<std::uint8_t>(value >> 8);
  }
}

TEST(RawLevels, LevelTagsOpenAsTheirTwinOrAreRefusedByName) {
  TempDir dir;
  const struct Case {
    const char *what;
    bool mosaic;
    std::function<void(Options &)> edit;
    // nullptr: the picture of the twin (`twin` applied to the writer's
    // defaults), else the whole text after "<path>: ".
    const char *refusal;
    std::function<void(Options &)> twin = [](Options &) {};
  } cases[] = {
      // Allowed, opening as the twin.
      {"a 2 x 2 repeat of four equal values", true, [](Options &o) {
         o.black_repeat = {2, 2};
         o.black_levels = {256, 256, 256, 256};
       }, nullptr},
      {"a 2 x 2 repeat of four values, each cell's samples over its own", true, [](Options &o) {
         o.black_repeat = {2, 2};
         o.black_levels = {256, 260, 264, 268};
       }, nullptr},
      {"a 1 x 2 repeat of two values, each column's samples over its own", true, [](Options &o) {
         o.black_repeat = {1, 2};
         o.black_levels = {270, 256};
       }, nullptr},
      {"a rational black level of 256/1", true, [](Options &o) {
         o.black_levels = {256};
         o.black_denominators = {1};
       }, nullptr},
      {"a rational black level of 512/2", true, [](Options &o) {
         o.black_levels = {512};
         o.black_denominators = {2};
       }, nullptr},
      {"deltas of each column and row, the samples over them", true, [](Options &o) {
         o.black_delta_h = deltas(96, [](std::size_t c) { return static_cast<std::int32_t>(c % 3 * 2); });
         o.black_delta_v = deltas(64, [](std::size_t r) { return static_cast<std::int32_t>(r % 5); });
       }, nullptr},
      {"deltas below zero over a higher black, the samples over them", true, [](Options &o) {
         o.black_levels = {260};
         o.black_delta_v = deltas(64, [](std::size_t r) { return r % 2 == 0 ? -8 : 8; }, 2);
       }, nullptr},
      {"deltas of one value throughout", true, [](Options &o) {
         o.black_levels = {250};
         o.black_delta_h = deltas(96, [](std::size_t) { return 6; });
       }, nullptr},
      {"deltas of a bordered raw over its active area", true, [](Options &o) {
         o = bordered();
         o.black_delta_h = deltas(96, [](std::size_t c) { return static_cast<std::int32_t>(c % 7); });
         o.black_delta_v = deltas(64, [](std::size_t r) { return static_cast<std::int32_t>(r % 4); });
       }, nullptr, [](Options &o) { o = bordered(); }},
      {"no level tags, the format's defaults", true, [](Options &o) {
         o.black = 0;
         o.white = 65535;
         o.default_levels_written = false;
       }, nullptr, [](Options &o) {
         o.black = 0;
         o.white = 65535;
       }},
      {"masked areas of the border", true, [](Options &o) {
         o = bordered();
         o.masked_areas = {0, 0, 4, 104, 4, 0, 68, 8};
       }, nullptr, [](Options &o) { o = bordered(); }},
      {"one black and one white level for all three samples", false, [](Options &o) {
         o.black_levels = {256};
         o.white_levels = {16383};
       }, nullptr},
      {"a 2 x 2 repeat of one black level a cell for all samples, the samples over each", false, [](Options &o) {
         o.black_repeat = {2, 2};
         o.black_levels = {256, 270, 262, 258};
       }, nullptr},
      {"one black level per sample, each sample over its own", false, [](Options &o) {
         o.black_levels = {256, 300, 400};
       }, nullptr},
      {"a 2 x 2 repeat of each sample's black, the samples over each", false, [](Options &o) {
         o.black_repeat = {2, 2};
         o.black_levels = {256, 300, 400, 260, 256, 410, 270, 310, 256, 256, 256, 256};
       }, nullptr},
      {"deltas of each row of a linear raw", false, [](Options &o) {
         o.black_delta_v = deltas(64, [](std::size_t r) { return static_cast<std::int32_t>(r % 3); });
       }, nullptr},

      // Refused.
      {"a black level of 2 values for a 2 x 2 repeat", true, [](Options &o) {
         o.black_repeat = {2, 2};
         o.black_levels = {256, 256};
       }, "a black level of 2 values where its 2 x 2 repeat needs 4"},
      {"a black level of 1 value for a 2 x 2 repeat", true, [](Options &o) { o.black_repeat = {2, 2}; },
       "a black level of 1 value where its 2 x 2 repeat needs 4"},
      {"a black level of 5 values for a 2 x 2 repeat", true, [](Options &o) {
         o.black_repeat = {2, 2};
         o.black_levels = {256, 256, 256, 256, 256};
       }, "a black level of 5 values where its 2 x 2 repeat needs 4"},
      {"a black level of 2 values for 3 samples", false, [](Options &o) { o.black_levels = {256, 256}; },
       "a black level of 2 values where its 1 x 1 repeat of 3 samples needs 1 or 3"},
      {"a black level of 4 values for a 2 x 1 repeat of 3 samples", false, [](Options &o) {
         o.black_repeat = {2, 1};
         o.black_levels = {256, 256, 256, 256};
       }, "a black level of 4 values where its 2 x 1 repeat of 3 samples needs 2 or 6"},
      {"a repeat of no rows", true, [](Options &o) { o.black_repeat = {0, 2}; },
       "a black level repeat of 0 x 2, a side of no cells"},
      {"a repeat of three values", true, [](Options &o) { o.black_repeat = {1, 1, 1}; },
       "a black level repeat of 3 values, not its rows and columns"},
      {"a rational black level of 1025/0", true, [](Options &o) {
         o.black_levels = {1025};
         o.black_denominators = {0};
       }, "a black level with a zero denominator"},
      {"a rational black level of 0/0", true, [](Options &o) {
         o.black_levels = {0};
         o.black_denominators = {0};
       }, "a black level with a zero denominator"},
      {"horizontal deltas of 5 columns", true,
       [](Options &o) { o.black_delta_h = deltas(5, [](std::size_t) { return 1; }); },
       "horizontal black level deltas for 5 columns where the active area has 96"},
      {"horizontal deltas of one column too many", true,
       [](Options &o) { o.black_delta_h = deltas(97, [](std::size_t) { return 0; }); },
       "horizontal black level deltas for 97 columns where the active area has 96"},
      {"vertical deltas of 10 rows", true,
       [](Options &o) { o.black_delta_v = deltas(10, [](std::size_t) { return 1; }); },
       "vertical black level deltas for 10 rows where the active area has 64"},
      {"horizontal deltas of a bordered raw's whole width", true, [](Options &o) {
         o = bordered();
         o.black_delta_h = deltas(104, [](std::size_t) { return 0; });
       }, "horizontal black level deltas for 104 columns where the active area has 96"},
      {"a delta of a zero denominator", true,
       [](Options &o) { o.black_delta_h = deltas(96, [](std::size_t c) { return c == 5 ? 1 : 0; }, 0); },
       "a black level delta with a zero denominator"},
      {"a vertical delta below a black of 0", true, [](Options &o) {
         o.black = 0;
         o.black_delta_v = deltas(64, [](std::size_t r) { return r == 3 ? -87 : 0; });
       }, "a black level that its deltas take below zero (to -87)"},
      {"a horizontal delta taking the black to the white level", true, [](Options &o) {
         o.black_delta_h = deltas(96, [](std::size_t c) { return c == 40 ? 16127 : 0; });
       }, "black level 16383 with its deltas at or above the white level 16383"},
      {"a white level of 0", true, [](Options &o) { o.white_levels = {0}; }, "a white level of 0"},
      {"a white level of 0 and no black level", true, [](Options &o) {
         o.black = 0;
         o.default_levels_written = false;
         o.white_levels = {0};
       }, "a white level of 0"},
      {"a white level of 2 values for 1 sample", true, [](Options &o) { o.white_levels = {16383, 16383}; },
       "a white level of 2 values where its 1 sample needs 1"},
      {"a white level of 2 values for 3 samples", false, [](Options &o) { o.white_levels = {16383, 16383}; },
       "a white level of 2 values where its 3 samples need 1 or 3"},
      {"a white level of 70000 over 16-bit samples", true, [](Options &o) { o.white_levels = {70000}; },
       "a white level of 70000, which 16-bit samples cannot reach (they reach 65535)"},
      {"a black level of 70000 under a white level of 100000", false, [](Options &o) {
         o.black_levels = {70000};
         o.white_levels = {100000};
       }, "a white level of 100000, which 16-bit samples cannot reach (they reach 65535)"},
      {"the third sample's black at its white level", false, [](Options &o) {
         o.black_levels = {256, 256, 4000};
         o.white_levels = {16383, 16383, 4000};
       }, "black level 4000 at or above the white level 4000"},
      {"masked areas of 6 values", true, [](Options &o) {
         o = bordered();
         o.masked_areas = {0, 0, 4, 104, 4, 0};
       }, "masked areas of 6 values, not whole rectangles of four"},
      {"an empty masked area", true, [](Options &o) {
         o = bordered();
         o.masked_areas = {0, 0, 0, 104};
       }, "an empty masked area"},
      {"a masked area past the image's right", true, [](Options &o) {
         o = bordered();
         o.masked_areas = {0, 0, 4, 105};
       }, "a masked area outside the raw image"},
      {"a masked area over the active area's first row", true, [](Options &o) {
         o = bordered();
         o.masked_areas = {0, 0, 5, 104};
       }, "a masked area inside the active area"},
      {"a masked area over the picture of a raw with no active area", true,
       [](Options &o) { o.masked_areas = {0, 0, 4, 96}; }, "a masked area inside the active area"},
      {"a masked area over the whole picture", true, [](Options &o) { o.masked_areas = {0, 0, 64, 96}; },
       "a masked area inside the active area"},
      {"masked areas that overlap", true, [](Options &o) {
         o = bordered();
         o.masked_areas = {0, 0, 4, 104, 2, 0, 68, 8};
       }, "masked areas that overlap"},
  };
  const std::filesystem::path path = dir / "levels.dng";
  for (const Case &c : cases) {
    Options options, twin;
    c.edit(options);
    c.twin(twin);
    const Opened ending = opened(path, raw_of(c.mosaic, options));
    if (c.refusal != nullptr) {
      EXPECT_FALSE(ending.samples) << c.what;
      EXPECT_EQ(ending.text, path.string() + ": " + c.refusal) << c.what;
      continue;
    }
    const Opened expected = opened(path, raw_of(c.mosaic, twin));
    ASSERT_TRUE(expected.samples) << c.what << ", the twin: " << expected.text;
    EXPECT_TRUE(ending.samples == expected.samples) << c.what << ": " << ending.text;
  }
}

// Masked pixels that hold another level than the black level leave the
// picture as it is: the black is the black level's, never measured.
TEST(RawLevels, MaskedPixelsDoNotSetTheBlack) {
  TempDir dir;
  const std::filesystem::path path = dir / "masked.dng";
  Options masked = bordered();
  masked.masked_areas = {0, 0, 4, 104};
  std::vector<std::uint8_t> with_areas = raw_of(true, masked), without = raw_of(true, bordered());
  set_first_rows(with_areas, 104, 68, 4, 3000);
  set_first_rows(without, 104, 68, 4, 3000);
  const Opened expected = opened(path, without);
  ASSERT_TRUE(expected.samples) << expected.text;
  const Opened ending = opened(path, with_areas);
  EXPECT_TRUE(ending.samples == expected.samples) << ending.text;
}

// The film base's gains count every photosite up to the white level,
// whatever it is: a scan of a light source clips its brightest part at the
// white level itself, and a level of 1,024 x 2^k is as good as its
// neighbours. Each colour's photosites sit at one level but the red's,
// a fifth of which are clipped: the red's 99th percentile is the white
// level, the green's and the blue's their own (the blue the dimmest), so
// the gains the whole histogram gives are the blue's level over each's.
TEST(RawLevels, TheFilmBaseGainsCountTheClippedHighlightsAtAnyWhiteLevel) {
  TempDir dir;
  constexpr std::size_t width = 96, height = 64;
  constexpr std::uint16_t black = 64;
  for (const unsigned white : {1023u, 1024u, 1025u, 2047u, 2048u, 4096u, 8192u, 16383u, 16384u, 16385u, 65535u}) {
    Options o;
    o.black = black;
    o.white = static_cast<std::uint16_t>(white);
    std::vector<std::uint8_t> bytes = raw_of(true, o);
    const double range = white - black;
    const auto level = [&](double share) { return static_cast<std::uint16_t>(black + share * range); };
    const std::array<std::uint16_t, 3> own = {level(0.5), level(0.4), level(0.25)};
    const std::size_t strip = bytes.size() - 2 * width * height;
    for (std::size_t y = 0; y < height; ++y) {
      for (std::size_t x = 0; x < width; ++x) {
        const std::size_t colour = (y & 1) + (x & 1);  // red, green, blue of the RGGB mosaic
        const bool clipped = colour == 0 && x % 10 < 2;
        const std::uint16_t v = clipped ? static_cast<std::uint16_t>(white) : own[colour];
        bytes[strip + 2 * (y * width + x)] = static_cast<std::uint8_t>(v);
        bytes[strip + 2 * (y * width + x) + 1] = static_cast<std::uint8_t>(v >> 8);
      }
    }
    const std::filesystem::path path = dir / ("white_" + std::to_string(white) + ".dng");
    syn::write_file(path, bytes);
    LibRaw raw;
    ASSERT_EQ(raw.open_file(path.c_str()), LIBRAW_SUCCESS) << white;
    ASSERT_EQ(raw.unpack(), LIBRAW_SUCCESS) << white;
    ASSERT_EQ(raw.imgdata.color.maximum, white);
    const std::array<float, 3> gains = film_base_gains(raw);
    // Each level is told to within its bin, of at most 64 values.
    const double blue = own[2] - black;
    const std::array<double, 3> levels = {range, own[1] - double{black}, blue};
    for (std::size_t c = 0; c < 3; ++c)
      EXPECT_NEAR(gains[c], blue / levels[c], 0.01) << "white level " << white << ", colour " << c;
  }
}

}  // namespace
}  // namespace raw_levels_test
}  // namespace korvel
