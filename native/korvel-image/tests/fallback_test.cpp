#include "fallback.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cube_test_support.h"
#include "pixel_maps.h"

namespace korvel {
namespace {

using testing::identity_cube;


Array3<std::uint16_t> pixels(std::vector<std::array<std::uint16_t, 3>> list) {
  Array3<std::uint16_t> image(1, list.size(), 3);
  for (std::size_t x = 0; x < list.size(); ++x)
    for (std::size_t c = 0; c < 3; ++c) image.samples[x * 3 + c] = list[x][c];
  return image;
}

TEST(FallbackProcess, BaseIsBlackAndThinnerDensitiesAreBrighter) {
  const DensityTable table = density_table();
  const std::array<float, 3> base{7200, 15000, 27000};
  struct Case {
    std::array<std::uint16_t, 3> counts;
    std::array<std::uint16_t, 3> expected;
  };
  const Case cases[] = {
      {{7200, 15000, 27000}, {0, 0, 0}},          // the film base itself
      {{3600, 7500, 13500}, {18433, 18433, 18433}},  // half the base reads entry 8191
      {{0, 0, 0}, {65532, 65532, 65532}},         // entry 0: full scale of 16383 × 4
      {{65535, 30000, 27001}, {0, 0, 0}},         // beyond the base stays black
  };
  for (const Case &c : cases) {
    const Image16 out = fallback_process(pixels({c.counts}).view(), base, table);
    ASSERT_EQ(out.channels, 3u);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(out.at(0, 0, k), c.expected[k]) << c.counts[k];
  }
  // A quarter of the base is brighter than half of it, three quarters darker.
  const Image16 ramp = fallback_process(pixels({{1800, 3600, 5400}}).view(), {7200, 7200, 7200}, table);
  EXPECT_GT(ramp.at(0, 0, 0), 18433);
  EXPECT_EQ(ramp.at(0, 0, 1), 18433);
  EXPECT_LT(ramp.at(0, 0, 2), 18433);
  EXPECT_GT(ramp.at(0, 0, 2), 0);
}

TEST(FallbackProcess, ZeroBaseReadsDensityZeroAndEmptyScansGiveEmptyImages) {
  const DensityTable table = density_table();
  const Image16 out = fallback_process(pixels({{500, 0, 7}}).view(), {0, 0, 1000}, table);
  EXPECT_EQ(out.at(0, 0, 0), 0);      // infinite code: black
  EXPECT_EQ(out.at(0, 0, 1), 65532);  // no count over no base counts as code 0
  Array3<std::uint16_t> none(0, 3, 3);
  const Image16 empty = fallback_process(none.view(), {1, 1, 1}, table);
  EXPECT_EQ(empty.rows, 0u);
  EXPECT_EQ(empty.columns, 3u);
}

TEST(ToGrey, Rec709LumaRounded) {
  struct Case {
    std::array<std::uint16_t, 3> rgb;
    std::uint16_t grey;
  };
  for (Case c : {Case{{65535, 65535, 65535}, 65535}, {{0, 0, 0}, 0}, {{100, 0, 0}, 21}, {{0, 1, 0}, 1},
                 {{0, 0, 6}, 0}, {{0, 0, 7}, 1}, {{1000, 2000, 3000}, 1860}}) {
    const Image16 out = to_grey_u16(pixels({c.rgb}).view());
    ASSERT_EQ(out.channels, 1u);
    EXPECT_EQ(out.at(0, 0, 0), c.grey) << c.rgb[0] << "," << c.rgb[1] << "," << c.rgb[2];
  }
}

TEST(FallbackStretch, FlatChannelsGoToZeroAndEmptyImagesStayEmpty) {
  const Image8 flat = fallback_preview(pixels({{30000, 5, 65535}, {30000, 5, 65535}}).view(), identity_cube(2));
  for (std::size_t x = 0; x < 2; ++x)
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(flat.at(0, x, k), 0);
  Array3<std::uint16_t> none(0, 0, 3);
  EXPECT_EQ(fallback_preview(none.view(), identity_cube(2)).rows, 0u);
}

TEST(FallbackStretch, LinearStretchOfQuantisedHighBytes) {
  // gamma 1, no shoulder below 1, percentiles 0 and 100: bytes follow the
  // high byte stretched from its smallest to its largest value.
  const Image8 out =
      fallback_stretch(pixels({{0, 0, 0}, {0x40FF, 0x8000, 0xC0AA}, {0xFFFF, 0xFFFF, 0xFFFF}}).view(),
                       identity_cube(2), 1.0f, 0.0, 100.0, 1.0f);
  auto expected = [](int high) { return static_cast<std::uint8_t>(static_cast<float>(high) / 255.0f * 255.0f); };
  EXPECT_EQ(out.at(0, 0, 0), 0);
  EXPECT_EQ(out.at(0, 1, 0), expected(0x40));
  EXPECT_EQ(out.at(0, 1, 1), expected(0x80));
  EXPECT_EQ(out.at(0, 1, 2), expected(0xC0));
  EXPECT_EQ(out.at(0, 2, 2), 255);
}

TEST(FallbackStretch, TheShoulderNeverReachesTheTop) {
  // A ramp whose last ten samples share the top value: the 99.7th percentile
  // (rank 996) is that value, where t = 1 and b = 0.85 + 0.15 × (1 − e^−1),
  // about 0.9448: byte 240.
  std::vector<std::array<std::uint16_t, 3>> ramp;
  for (int i = 0; i < 1000; ++i) {
    const auto v = static_cast<std::uint16_t>(std::min(i, 990) * 66);
    ramp.push_back({v, v, v});
  }
  const Image8 out = fallback_preview(pixels(ramp).view(), identity_cube(2));
  EXPECT_EQ(out.at(0, 999, 0), 240);
  EXPECT_EQ(out.at(0, 990, 1), 240);
  EXPECT_LT(out.at(0, 900, 1), 235);
  for (std::size_t x = 1; x < 1000; ++x) {
    ASSERT_LE(out.at(0, x - 1, 1), out.at(0, x, 1));
    ASSERT_LT(out.at(0, x, 1), 255);
  }
  EXPECT_EQ(out.at(0, 0, 2), 0);
}

}  // namespace
}  // namespace korvel
