#include "bayer_mosaic.h"

#include <gtest/gtest.h>
#include <libraw/libraw.h>

#include <array>
#include <memory>
#include <random>
#include <string>

#include "cfa_pattern.h"
#include "dng.h"
#include "raw_decoder_settings.h"
#include "temp_dir.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;
namespace syn = korvel::synthetic;
using testing::TempDir;

// A strip whose frame is noise from black to past full scale in every
// colour (its base brighter than the sensor takes), so that every branch
// of the demosaic (each direction, ties, clipping) is taken somewhere.
syn::FilmStrip noise_strip(std::uint32_t seed) {
  std::mt19937 random(seed);
  // Half the frame of a few levels, where the demosaic's two directions
  // often tie, half of any.
  std::uniform_real_distribution<float> light(0.0f, 1.2f);
  std::uniform_int_distribution<int> level(0, 3);
  return syn::picture_strip(120, 80, {1.6f, 1.3f, 1.1f}, [&](std::uint32_t x, std::uint32_t, std::uint32_t fw, std::uint32_t) {
    syn::Rgb v;
    for (float &sample : v) sample = x < fw / 2 ? light(random) : 0.4f * static_cast<float>(level(random));
    return v;
  });
}

struct Unpacked {
  std::unique_ptr<LibRaw> raw = std::make_unique<LibRaw>(LIBRAW_OPTIONS_NONE);
  explicit Unpacked(const fs::path &path) {
    EXPECT_EQ(raw->open_file(path.c_str()), LIBRAW_SUCCESS);
    EXPECT_EQ(raw->unpack(), LIBRAW_SUCCESS);
    configure_raw_decoder(raw->imgdata.params);
  }
};

TEST(BayerMosaic, DevelopsTheDecodersOwnImageInBands) {
  struct Case {
    const char *what;
    // Odd margins shift the mosaic's phase: the pattern starts at the
    // active area's corner, which the decoder moves on to the next even
    // row and column.
    std::uint32_t margin_top, margin_left;
    std::uint16_t black;
    std::array<float, 3> gains;  // all ones: not balanced
  } cases[] = {
      {"RGGB", 0, 0, 256, {1, 1, 1}},
      {"GBRG", 1, 0, 256, {1, 1, 1}},
      {"GRBG", 0, 1, 0, {1, 1, 1}},
      {"BGGR", 1, 1, 64, {1, 1, 1}},
      {"RGGB balanced", 0, 0, 256, {0.31f, 0.62f, 1.0f}},
      {"BGGR balanced", 1, 1, 256, {1.0f, 0.47f, 0.23f}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    syn::DngOptions options;
    options.margin_top = c.margin_top;
    options.margin_left = c.margin_left;
    options.black = c.black;
    syn::write_file(dir / "noise.dng", syn::cfa_dng(noise_strip(c.margin_top * 2 + c.margin_left), options));
    Unpacked ours(dir / "noise.dng"), theirs(dir / "noise.dng");
    if (c.gains != std::array<float, 3>{1, 1, 1}) {
      configure_balanced_demosaic(ours.raw->imgdata.params, c.gains);
      configure_balanced_demosaic(theirs.raw->imgdata.params, c.gains);
    }
    EXPECT_EQ(CfaPattern::of_decoder(ours.raw->imgdata.idata).letters(), std::string(c.what).substr(0, 4));
    const std::optional<BayerMosaic> mosaic = BayerMosaic::of(*ours.raw);
    ASSERT_TRUE(mosaic);
    ASSERT_EQ(theirs.raw->dcraw_process(), LIBRAW_SUCCESS);
    const auto &sizes = theirs.raw->imgdata.sizes;
    ASSERT_EQ(mosaic->rows(), sizes.height);
    ASSERT_EQ(mosaic->columns(), sizes.width);
    const std::size_t w = mosaic->columns();
    // Bands of one row, of a few, and the whole image, each row against the
    // decoder's.
    for (std::size_t band_rows : {std::size_t{1}, std::size_t{7}, mosaic->rows()}) {
      SCOPED_TRACE("bands of " + std::to_string(band_rows) + " rows");
      BayerMosaic::Band band;
      std::size_t differing = 0, clipped = 0;
      for (std::size_t first = 0; first < mosaic->rows(); first += band_rows) {
        const std::size_t last = std::min(mosaic->rows(), first + band_rows);
        const BayerMosaic::Pixel *rows = mosaic->develop(first, last, band);
        for (std::size_t i = 0; i < (last - first) * w; ++i)
          for (int k = 0; k < 3; ++k) {
            differing += rows[i][k] != theirs.raw->imgdata.image[first * w + i][k];
            clipped += rows[i][k] == 65535;
          }
      }
      EXPECT_EQ(differing, 0u);
      EXPECT_GT(clipped, 0u) << "the noise reaches full scale";
    }
  }
}

TEST(BayerMosaic, LeavesOtherRawsAndSettingsToTheDecoder) {
  TempDir dir;
  const syn::FilmStrip strip = noise_strip(7);
  syn::write_file(dir / "linear.dng", syn::linear_dng(strip));
  syn::write_file(dir / "mosaic.dng", syn::cfa_dng(strip));
  EXPECT_FALSE(BayerMosaic::of(*Unpacked(dir / "linear.dng").raw)) << "three samples per pixel";
  // Patterns other than a Bayer one, whose colours the demosaic would
  // take for the wrong ones: the 6 x 6 pattern, rows of red and green in a
  // period of four (RG GB GR GB, the decoder's 2 x 8 table 0x91949194).
  syn::DngOptions xtrans;
  xtrans.cfa_rows = xtrans.cfa_columns = 6;
  xtrans.cfa_cells = syn::xtrans_cells();
  syn::write_file(dir / "xtrans.dng", syn::cfa_dng(strip, xtrans));
  EXPECT_FALSE(BayerMosaic::of(*Unpacked(dir / "xtrans.dng").raw)) << "the 6 x 6 pattern";
  Unpacked rows_of_four(dir / "mosaic.dng");
  rows_of_four.raw->imgdata.rawdata.iparams.filters = rows_of_four.raw->imgdata.idata.filters = 0x91949194;
  EXPECT_FALSE(BayerMosaic::of(*rows_of_four.raw)) << "a pattern of four rows";
  Unpacked ahd(dir / "mosaic.dng");
  ahd.raw->imgdata.params.user_qual = 3;
  EXPECT_FALSE(BayerMosaic::of(*ahd.raw)) << "another demosaic";
  Unpacked median(dir / "mosaic.dng");
  median.raw->imgdata.params.med_passes = 1;
  EXPECT_FALSE(BayerMosaic::of(*median.raw)) << "the decoder's own median";
  Unpacked white_balance(dir / "mosaic.dng");
  white_balance.raw->imgdata.params.use_auto_wb = 1;
  EXPECT_FALSE(BayerMosaic::of(*white_balance.raw)) << "a white balance of the decoder's";
  // Declining leaves the raw as the decoder's develop needs it.
  ASSERT_EQ(ahd.raw->dcraw_process(), LIBRAW_SUCCESS);
}

}  // namespace
}  // namespace korvel
