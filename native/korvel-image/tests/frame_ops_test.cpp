#include "frame_ops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <vector>

#include "pixel_maps.h"

namespace korvel {
namespace {

TEST(To8Bit, KeepsTheHighByte) {
  Image16 image = Image16::zeros(1, 4, 1);
  const std::uint16_t values[4] = {0, 255, 65280, 65535};
  for (std::size_t x = 0; x < 4; ++x) image.at(0, x, 0) = values[x];
  const Image8 out = to_8bit(image);
  ASSERT_TRUE(out.is_grey());
  EXPECT_EQ(out.at(0, 0, 0), 0);
  EXPECT_EQ(out.at(0, 1, 0), 0);
  EXPECT_EQ(out.at(0, 2, 0), 255);
  EXPECT_EQ(out.at(0, 3, 0), 255);
  const Image16 none = Image16::zeros(0, 5, 3);
  EXPECT_TRUE(to_8bit(none).empty());
}

// 3 × 4 RGB samples stored in the given axis order.
Image16 filled(std::ptrdiff_t row_stride, std::ptrdiff_t column_stride, std::ptrdiff_t channel_stride,
               std::vector<std::uint16_t> &storage, std::ptrdiff_t offset = 0) {
  Image16 image = Image16::borrow(storage.data() + offset, 3, 4, 3, row_stride, column_stride, channel_stride);
  for (std::size_t y = 0; y < 3; ++y)
    for (std::size_t x = 0; x < 4; ++x)
      for (std::size_t c = 0; c < 3; ++c) image.at(y, x, c) = static_cast<std::uint16_t>((y * 100 + x * 10 + c) * 256 + 77);
  return image;
}

TEST(To8Bit, AnyLayoutGivesTheSameSamplesAndContiguousOnesKeepTheirOrder) {
  struct Case {
    const char *name;
    std::ptrdiff_t row_stride, column_stride, channel_stride, offset;
    std::size_t storage;
    bool keeps_order;
  };
  const Case cases[] = {
      {"row-major", 12, 3, 1, 0, 36, true},
      {"planar", 4, 1, 12, 0, 36, true},
      {"column-major", 1, 3, 12, 0, 36, true},
      {"padded rows", 14, 3, 1, 0, 42, false},
      {"flipped rows", -12, 3, 1, 24, 36, false},
  };
  for (const Case &c : cases) {
    std::vector<std::uint16_t> storage(c.storage, 0);
    const Image16 image = filled(c.row_stride, c.column_stride, c.channel_stride, storage, c.offset);
    const Image8 out = to_8bit(image);
    ASSERT_EQ(out.rows, 3u);
    ASSERT_EQ(out.columns, 4u);
    for (std::size_t y = 0; y < 3; ++y)
      for (std::size_t x = 0; x < 4; ++x)
        for (std::size_t k = 0; k < 3; ++k) ASSERT_EQ(out.at(y, x, k), y * 100 + x * 10 + k) << c.name;
    if (c.keeps_order) {
      EXPECT_EQ(out.row_stride, c.row_stride) << c.name;
      EXPECT_EQ(out.column_stride, c.column_stride) << c.name;
      EXPECT_EQ(out.channel_stride, c.channel_stride) << c.name;
    } else {
      EXPECT_TRUE(out.is_compact()) << c.name;
    }
  }
}

// A plane of `count` samples: `zeros` of them 0, the rest `rest`.
std::vector<std::uint16_t> plane_samples(std::size_t count, std::size_t zeros, std::uint16_t rest) {
  std::vector<std::uint16_t> samples(count, rest);
  std::fill(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(zeros), 0);
  return samples;
}

TEST(AutoBlackPoint, TenOfTenThousandZerosAreIgnoredElevenAreNot) {
  std::vector<std::uint16_t> ten = plane_samples(10000, 10, 50000);
  auto_black_point(ArrayView2<std::uint16_t>::row_major(ten.data(), 100, 100));
  // Black level 50000 decodes above 0.12, so t = 0.12: 0 stays 0 and 50000 drops.
  EXPECT_EQ(ten[0], 0);
  const float l = std::pow((50000.0f / 65535.0f + 0.055f) / 1.055f, 2.4f);
  const float y = (l - 0.12f) / 0.88f;
  const auto expected = static_cast<std::uint16_t>(std::round((1.055f * std::pow(y, 1.0f / 2.4f) - 0.055f) * 65535.0f));
  EXPECT_EQ(ten[5000], expected);
  EXPECT_LT(ten[5000], 50000);

  std::vector<std::uint16_t> eleven = plane_samples(10000, 11, 50000);
  const std::vector<std::uint16_t> before = eleven;
  auto_black_point(ArrayView2<std::uint16_t>::row_major(eleven.data(), 100, 100));
  EXPECT_EQ(eleven, before);
}

TEST(AutoBlackPoint, SmallPlanesUseTheirSmallestValue) {
  // 999 samples: threshold 0, black level = the smallest sample (600, t ≈ 0.00022).
  std::vector<std::uint16_t> samples(999);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::uint16_t>(600 + i * 40);
  auto_black_point(ArrayView2<std::uint16_t>::row_major(samples.data(), 27, 37));
  EXPECT_EQ(samples[0], 0);
  EXPECT_GT(samples[1], 0);
  EXPECT_LT(samples[1], 640);
  EXPECT_LT(samples[998], 600 + 998 * 40);

  std::vector<std::uint16_t> none;
  auto_black_point(ArrayView2<std::uint16_t>::row_major(none.data(), 0, 7));  // nothing to do
}

TEST(AutoBlackPoint, WorksOnOneChannelOfAnRgbImage) {
  Image16 image = Image16::zeros(10, 10, 3);
  for (std::size_t y = 0; y < 10; ++y)
    for (std::size_t x = 0; x < 10; ++x) {
      image.at(y, x, 0) = 30000;
      image.at(y, x, 1) = static_cast<std::uint16_t>(3000 + x);
      image.at(y, x, 2) = 0;
    }
  auto_black_point(plane_of(image, 1));
  EXPECT_EQ(image.at(4, 0, 1), 0);
  EXPECT_EQ(image.at(4, 9, 0), 30000);  // other channels untouched
  EXPECT_EQ(image.at(4, 9, 2), 0);
}

// A frame whose channels bottom out at different levels: a shared black
// point lifts the lowest of them in all three alike, so a grey stays grey;
// a channel's own black point would have turned it.
TEST(SharedBlackPoint, LiftsTheLowestChannelBlackLevelInEveryChannelAlike) {
  Image16 image = Image16::zeros(40, 40, 3);
  const std::array<std::uint16_t, 3> shadow = {9000, 6000, 12000};  // a dark patch, its channels apart
  for (std::size_t y = 0; y < 40; ++y)
    for (std::size_t x = 0; x < 40; ++x)
      for (std::size_t c = 0; c < 3; ++c) image.at(y, x, c) = x < 10 ? shadow[c] : 30000;
  Image16 alone = Image16::zeros(40, 40, 1);
  for (std::size_t y = 0; y < 40; ++y)
    for (std::size_t x = 0; x < 40; ++x) alone.at(y, x, 0) = image.at(y, x, 1);
  auto_black_point(plane_of(alone, 0));  // the green channel's own black point is the shared one

  shared_black_point(image);
  EXPECT_EQ(image.at(5, 5, 1), 0);
  EXPECT_EQ(image.at(20, 20, 1), alone.at(20, 20, 0));
  // Every channel went through the same table: equal inputs stay equal.
  EXPECT_EQ(image.at(20, 20, 0), image.at(20, 20, 2));
  EXPECT_EQ(image.at(20, 20, 0), image.at(20, 20, 1));
  EXPECT_GT(image.at(5, 5, 0), 0);  // red and blue keep their lead over green
  EXPECT_GT(image.at(5, 5, 2), image.at(5, 5, 0));
}

TEST(SharedBlackPoint, APictureWithTrueBlackInOneChannelIsLeftAlone) {
  Image16 image = Image16::zeros(20, 20, 3);
  for (std::size_t y = 0; y < 20; ++y)
    for (std::size_t x = 0; x < 20; ++x) {
      image.at(y, x, 0) = 20000;
      image.at(y, x, 1) = x < 2 ? 0 : 20000;  // film base renders black in every channel it touches
      image.at(y, x, 2) = 15000;
    }
  const std::vector<std::uint16_t> before(image.data, image.data + 20 * 20 * 3);
  shared_black_point(image);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), image.data));
  Image16 empty = Image16::zeros(0, 5, 3);
  shared_black_point(empty);  // nothing to do
}

// A compact picture is lifted in one pass over its samples, a crop of a
// larger one channel by channel: the same samples either way, and nothing
// outside the crop changes.
Image16 compact_copy(const Image16 &image) {
  Image16 copy = Image16::zeros(image.rows, image.columns, image.channels);
  for (std::size_t y = 0; y < image.rows; ++y)
    for (std::size_t x = 0; x < image.columns; ++x)
      for (std::size_t c = 0; c < image.channels; ++c) copy.at(y, x, c) = image.at(y, x, c);
  return copy;
}

TEST(SharedBlackPoint, ACompactPictureAndACropOfOneAreLiftedAlike) {
  Image16 whole = Image16::zeros(12, 15, 3);
  for (std::size_t y = 0; y < 12; ++y)
    for (std::size_t x = 0; x < 15; ++x)
      for (std::size_t c = 0; c < 3; ++c) whole.at(y, x, c) = static_cast<std::uint16_t>(4000 + 900 * y + 350 * x + 1200 * c);
  const Image16 before = compact_copy(whole);
  Image16 crop = Image16::borrow(whole.pixel_ptr(2, 3), 8, 9, 3, whole.row_stride, 3);
  Image16 compact = compact_copy(crop);
  ASSERT_FALSE(crop.is_compact());
  ASSERT_TRUE(compact.is_compact());
  lift_black_level(crop, 9000);
  lift_black_level(compact, 9000);
  EXPECT_LT(compact.at(0, 0, 0), before.at(2, 3, 0));  // the level was lifted to black
  for (std::size_t y = 0; y < 12; ++y)
    for (std::size_t x = 0; x < 15; ++x)
      for (std::size_t c = 0; c < 3; ++c) {
        const bool inside = y >= 2 && y < 10 && x >= 3 && x < 12;
        ASSERT_EQ(whole.at(y, x, c), inside ? compact.at(y - 2, x - 3, c) : before.at(y, x, c)) << y << ", " << x;
      }
}

TEST(ApplyLut16, ReplacesEverySampleThroughAStridedPlane) {
  std::vector<std::uint16_t> table(kLut16Length);
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<std::uint16_t>(65535 - i);
  std::vector<std::uint16_t> samples = {0, 9, 1, 9, 65535, 9, 2, 9};  // every other sample
  apply_lut16(ArrayView2<std::uint16_t>(samples.data(), 2, 2, 4, 2), table);
  EXPECT_EQ(samples, (std::vector<std::uint16_t>{65535, 9, 65534, 9, 0, 9, 65533, 9}));
}

TEST(RotateQuarterCcw, RightEdgeBecomesTheTop) {
  Image8 image = Image8::zeros(2, 3, 3);
  for (std::size_t y = 0; y < 2; ++y)
    for (std::size_t x = 0; x < 3; ++x)
      for (std::size_t k = 0; k < 3; ++k) image.at(y, x, k) = static_cast<std::uint8_t>(y * 10 + x + k * 100);
  const Image8 out = rotate_quarter_ccw(image);
  ASSERT_EQ(out.rows, 3u);
  ASSERT_EQ(out.columns, 2u);
  EXPECT_TRUE(out.is_compact());
  // First row: the input's last column from top to bottom.
  EXPECT_EQ(out.at(0, 0, 0), 2);
  EXPECT_EQ(out.at(0, 1, 0), 12);
  EXPECT_EQ(out.at(2, 0, 0), 0);
  EXPECT_EQ(out.at(2, 1, 2), 210);
  EXPECT_EQ(out.at(1, 1, 1), 111);
}

TEST(Clamp12Bit, LimitsToTheTwelveBitScale) {
  std::vector<std::int16_t> buffer = {-5, 0, 1, 4095, 4096, 32767, -32768, 2048};
  clamp_12bit(buffer);
  EXPECT_EQ(buffer, (std::vector<std::int16_t>{0, 0, 1, 4095, 4095, 4095, 0, 2048}));
  std::vector<std::int16_t> large(100000, 5000);
  clamp_12bit(large);
  EXPECT_EQ(std::count(large.begin(), large.end(), 4095), 100000);
}

}  // namespace
}  // namespace korvel
