/*
 * Builds small images in one sample depth, converts them to the other and compares samples, size
 * and maximum value. The images come from create() as raw pointers and are held in unique_ptr, and
 * coordinates count from 1.
 */
#include <gtest/gtest.h>

#include <memory>

#include "RE_ImageDepth.h"

namespace RE_ImageDepthTest_file {

TEST(RE_ImageDepthTest, ByteToShortCopiesEverySampleOfEveryPlane) {
  std::unique_ptr<JImage8> bytes(JImage8::create("eye", 3, 2, 2, 200));
  for (std::int32_t i = 0; i < bytes->totalSamples; ++i) bytes->samples[i] = static_cast<std::uint8_t>(i * 23 + 7);
  // 255 lies above both the image's maximum of 200 and the signed 8-bit range, so clamping or sign
  // extension in the conversion would show here.
  bytes->at(3, 2, 2) = 255;
  std::unique_ptr<JImage16> shorts(Byte_To_Short_Image(*bytes));
  ASSERT_NE(shorts, nullptr);
  EXPECT_EQ(shorts->width, 3);
  EXPECT_EQ(shorts->height, 2);
  EXPECT_EQ(shorts->planes, 2);
  EXPECT_EQ(shorts->maxValue, 200);
  EXPECT_STREQ(shorts->name, "eye");
  for (std::int32_t p = 1; p <= 2; ++p)
    for (std::int32_t y = 1; y <= 2; ++y)
      for (std::int32_t x = 1; x <= 3; ++x) EXPECT_EQ(shorts->at(x, y, p), bytes->at(x, y, p));
  EXPECT_EQ(shorts->at(3, 2, 2), 255);
}

TEST(RE_ImageDepthTest, ShortToByteKeepsTheLowEightBits) {
  std::unique_ptr<JImage16> shorts(JImage16::create("map", 4, 1, 1, 4095));
  const std::int16_t values[] = {0, 255, 256 + 17, -1};
  // 273 is 256 + 17 and keeps 17, and -1 has its low eight bits set and gives 255; clamping would
  // give 255 and 0 instead.
  const std::uint8_t expected[] = {0, 255, 17, 255};
  for (std::int32_t x = 1; x <= 4; ++x) shorts->at(x, 1) = values[x - 1];
  std::unique_ptr<JImage8> bytes(Short_To_Byte_Image(*shorts));
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(bytes->maxValue, 255);
  for (std::int32_t x = 1; x <= 4; ++x) EXPECT_EQ(bytes->at(x, 1), expected[x - 1]) << x;
}

TEST(RE_ImageDepthTest, UnusableSourceGivesNull) {
  JImage8 bytes;
  EXPECT_EQ(Byte_To_Short_Image(bytes), nullptr);
  JImage16 shorts;
  EXPECT_EQ(Short_To_Byte_Image(shorts), nullptr);
}

}  // namespace RE_ImageDepthTest_file
