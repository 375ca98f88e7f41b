/*
 * Follows a slide scan from scanner counts to printed samples: counts become densities, the colour
 * polynomial and the reversal link turn these into cube coordinates, and the output cube gives
 * three 16-bit channels. The first tests pin the density formula, the built-in cube and the
 * loader's failures. The render tests then load ReversalData from a folder, feed it small
 * synthetic scans and compare the samples with known end values, with another render, or across
 * thread counts.
 */
#include "slide.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "failure.h"
#include "failure_text.h"
#include "icc_test_support.h"
#include "restore_test_support.h"
#include "temp_dir.h"

namespace korvel {
namespace {

using testing::icc_profile;
using testing::identity_mft2;
using testing::run_with_threads;
using testing::TempDir;

using testing::kProfiles;

using testing::failure_text;

TEST(SlideDensity, Table) {
  struct Case {
    float count;
    float density;
    float tolerance;
  };
  // The expected densities follow 3500 × log10(16383 / level), where level is (count − 300) / 4
  // and is held at 0.25 from below. Count 302 gives level 0.5; 301 gives 0.25, so 300, 0 and −5000
  // share its 16857.6. Count 65535 gives level 16308.75 and so 6.905.
  for (const Case &c : {Case{65535, 6.905f, 0.005f}, Case{300, 16857.6f, 0.05f}, Case{0, 16857.6f, 0.05f},
                        Case{301, 16857.6f, 0.05f}, Case{302, 3500.0f * std::log10(16383.0f / 0.5f), 0.0f},
                        Case{-5000, 16857.6f, 0.05f}}) {
    EXPECT_NEAR(slide_density(c.count), c.density, c.tolerance) << c.count;
  }
}

TEST(SlideCube, BuiltInCube) {
  const std::string &bytes = reversal_output_cube_bytes();
  // 52 nodes along each of three axes, three bytes a node: 52 × 52 × 52 × 3 = 421824.
  ASSERT_EQ(bytes.size(), 421824u);
  const std::vector<int> first(bytes.begin(), bytes.begin() + 12);
  EXPECT_EQ(first, (std::vector<int>{0, 0, 0, 0, 0, 3, 0, 0, 11, 0, 0, 20}));
  // The last node, ROMM white, is sRGB white.
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[421821]), 255);
  // Where char is signed a byte of 255 reads as −1, hence the cast; the first twelve bytes are
  // small enough to do without it.
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[421823]), 255);
}

TEST(SlideLoad, Failures) {
  TempDir dir;
  const std::string folder = dir.path().string();
  EXPECT_EQ(failure_text([&] { load_reversal_lut(default_colour_polynomial(), folder); }),
            folder + "/ColRevLut1.pf: No such file or directory");
  // The tag's data stops after 80 bytes, so the tag is found but its tables run out. Each write
  // replaces the file of the step before, so every expected message depends on this order.
  dir.write("ColRevLut1.pf", icc_profile({{"A2B0", identity_mft2().substr(0, 80)}}));
  EXPECT_EQ(failure_text([&] { load_reversal_lut(default_colour_polynomial(), folder); }),
            folder + "/ColRevLut1.pf: truncated");
  dir.write("ColRevLut1.pf", "not a profile");
  EXPECT_EQ(failure_text([&] { load_reversal_lut(default_colour_polynomial(), folder); }),
            folder + "/ColRevLut1.pf: no lut16 A2B0 tag");
  const ReversalData shipped = load_reversal_lut(default_colour_polynomial(), kProfiles);
  EXPECT_EQ(shipped.reversal_link.grid_points, 17);
  EXPECT_EQ(shipped.output_cube.points, 52u);
  EXPECT_EQ(shipped.density_table.size(), 16384u);
}

// A four-channel scan (the fourth is ignored) of rows x columns pixels.
struct Scan {
  std::vector<std::uint16_t> samples;
  std::size_t rows, columns;
  // The view borrows the samples: it holds only while this Scan lives and its vector is not
  // resized.
  ImageOf<const std::uint16_t> view() const {
    return ImageOf<const std::uint16_t>::row_major(samples.data(), rows, columns, 4);
  }
};

Scan grey_ramp(std::size_t rows, std::size_t columns) {
  Scan s{{}, rows, columns};
  for (std::size_t y = 0; y < rows; ++y)
    for (std::size_t x = 0; x < columns; ++x) {
      // Runs from 300 to exactly 65535, as the product is taken before the division: with 40
      // columns, x = 1 gives 300 + 1672 = 1972 and x = 39 gives 300 + 65235. At least two columns
      // are needed, or the divisor is zero.
      const auto v = static_cast<std::uint16_t>(300 + (x * 65235) / (columns - 1));
      // Adding y to the second channel makes the rows differ, so rows swapped in the output would
      // show.
      s.samples.insert(s.samples.end(), {v, static_cast<std::uint16_t>(v / 2 + y), v, 12345});
    }
  return s;
}

TEST(SlideRender, IdentityLinkEnds) {
  // With an identity link: a count at or below 301 gives the largest density,
  // limited to 4095 by the polynomial, so u = 1 and the cube's white; a count
  // of 65535 gives w = 1.7, nearly black.
  TempDir dir;
  dir.write("ColRevLut1.pf", icc_profile({{"A2B0", identity_mft2()}}));
  const ReversalData data = load_reversal_lut(default_colour_polynomial(), dir.path().string());
  const Scan scan{{0, 300, 301, 0, 65535, 65535, 65535, 0}, 1, 2};
  const auto out = render_slide(scan.view(), data, std::nullopt);
  ASSERT_EQ(out.rows, 1u);
  ASSERT_EQ(out.columns, 2u);
  ASSERT_EQ(out.channels, 3u);
  EXPECT_EQ(std::vector<std::uint16_t>(out.samples.begin(), out.samples.begin() + 3),
            (std::vector<std::uint16_t>{65535, 65535, 65535}));
  // Samples 3 to 5 are the second pixel's; the fourth channel of the scan has no counterpart in
  // the output.
  for (std::size_t c = 3; c < 6; ++c) EXPECT_LT(out.samples[c], 200);
  // Black offsets beyond the count floor the level: the largest density again.
  const Scan dark{{1000, 1000, 1000, 0}, 1, 1};
  const std::array<float, 3> offsets{5000.0f, 5000.0f, 5000.0f};
  const auto floored = render_slide(dark.view(), data, offsets);
  EXPECT_EQ(floored.samples[0], 65535);
}

TEST(SlideRender, AdjustedWithoutChangesMatchesPlain) {
  const ReversalData data = load_reversal_lut(default_colour_polynomial(), kProfiles);
  const Scan scan = grey_ramp(6, 40);
  const auto plain = render_slide(scan.view(), data, std::nullopt);
  EditValues saturation_only;
  saturation_only.saturation = 3;
  const auto adjusted = render_slide_adjusted(scan.view(), data, std::nullopt, saturation_only, data.output_cube);
  // One count of difference is allowed, since the adjusted path need not round exactly as the
  // plain one does.
  for (std::size_t i = 0; i < plain.samples.size(); ++i)
    ASSERT_NEAR(plain.samples[i], adjusted.samples[i], 1) << i;
  // Brightness raises every working value: no sample gets darker, most get lighter.
  EditValues brighter;
  brighter.brightness = 300;
  const auto lighter = render_slide_adjusted(scan.view(), data, std::nullopt, brighter, data.output_cube);
  std::size_t raised = 0;
  for (std::size_t i = 0; i < plain.samples.size(); ++i) {
    // Equality has to pass, because a sample already at 65535 cannot rise. The count of strictly
    // lighter samples keeps an edit without effect from passing.
    ASSERT_GE(lighter.samples[i], plain.samples[i]);
    raised += lighter.samples[i] > plain.samples[i];
  }
  EXPECT_GT(raised, plain.samples.size() / 2);
}

TEST(SlideRender, SameBytesOnOneAndEightThreads) {
  const ReversalData data = load_reversal_lut(default_colour_polynomial(), kProfiles);
  const Scan scan = grey_ramp(37, 91);
  EditValues edit;
  edit.contrast = 400;
  edit.sharpness = 133;
  // Both renders run inside the arena, so it bounds their parallel work, and their samples are
  // joined into one vector to be compared exactly, without a tolerance.
  auto run = [&](int threads) {
    return run_with_threads(threads, [&] {
      auto a = render_slide(scan.view(), data, std::array<float, 3>{10.0f, 20.0f, 30.0f});
      auto b = render_slide_adjusted(scan.view(), data, std::nullopt, edit, data.output_cube);
      std::vector<std::uint16_t> all(a.samples.begin(), a.samples.end());
      all.insert(all.end(), b.samples.begin(), b.samples.end());
      return all;
    });
  };
  EXPECT_EQ(run(1), run(8));
}

}  // namespace
}  // namespace korvel
