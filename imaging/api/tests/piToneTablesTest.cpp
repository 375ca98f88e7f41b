// The colour adjustment's tone curve: the pivot on 1550, truncation toward
// zero, the offsets' 4096/4000 scale and the clamping of every channel.
#include <gtest/gtest.h>

#include "piToneTables.h"

namespace pi_tone_tables_test {

// Builds adjustment parameters for the tone table builder and checks its answer and its three
// 4096-entry channel tables. The builder answers false when no table is needed. Otherwise an entry
// is its index plus a contrast shift and an offset shift, clamped to 0..4095. The expected values
// fit a contrast shift of (index - 1550) x contrast / 2000, cut toward zero.
PIColorAdjustParams adjust(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t common,
                           std::int32_t contrast) {
  PIColorAdjustParams p{};
  p.toneAdjust = 1;
  p.redOffset = red;
  p.greenOffset = green;
  p.blueOffset = blue;
  p.commonOffset = common;
  p.contrast = contrast;
  return p;
}

TEST(PiToneTables, NoOffsetAndAContrastBelowTwoNeedNoTable) {
  PIToneTables tables;
  for (const std::int32_t contrast : {0, 1, -1}) EXPECT_FALSE(piToneTables(adjust(0, 0, 0, 0, contrast), tables));
  // The sum decides, not the single fields: 10 + -10 = 0 in every channel.
  EXPECT_FALSE(piToneTables(adjust(10, 10, 10, -10, 0), tables)) << "the common offset cancels each channel's";
  EXPECT_TRUE(piToneTables(adjust(0, 0, 0, 0, 2), tables));
  EXPECT_TRUE(piToneTables(adjust(0, 0, 1, 0, 0), tables));
}

TEST(PiToneTables, ContrastBendsTheCurveAboutItsPivot) {
  struct Case {
    std::int32_t contrast, index, entry;
  };
  // For contrast 100, entry 2000 moves by 450 x 100 / 2000 = 22.5, cut to 22, and entry 1000 by
  // -27.5, cut to -27. Contrast -2000 flattens the curve to 1550, and -4000 reverses it: 1549
  // moves up by 2 to 1551.
  for (const Case &c : {Case{100, 0, 0}, Case{100, 4095, 4095}, Case{100, 1550, 1550}, Case{100, 2000, 2022},
                        Case{100, 1000, 973}, Case{-3, 0, 2}, Case{-3, 4095, 4092}, Case{-2000, 100, 1550},
                        Case{-4000, 1549, 1551}}) {
    PIToneTables tables;
    ASSERT_TRUE(piToneTables(adjust(0, 0, 0, 0, c.contrast), tables));
    for (int ch = 0; ch < 3; ++ch)
      EXPECT_EQ(tables.channels[ch][static_cast<std::size_t>(c.index)], c.entry)
          << "contrast " << c.contrast << " entry " << c.index;
  }
}

TEST(PiToneTables, AnOffsetShiftsItsChannelByFourThousandNinetySixThousandthsAndAllAreClamped) {
  PIToneTables tables;
  ASSERT_TRUE(piToneTables(adjust(1000, 0, 0, 0, 0), tables));
  for (std::size_t i = 0; i < 4096; ++i) {
    // 1000 x 4096 / 4000 is exactly 1024, so red reaches 4095 at entry 3071 and stays there.
    EXPECT_EQ(tables.channels[0][i], std::min<int>(static_cast<int>(i) + 1024, 4095)) << i;
    EXPECT_EQ(tables.channels[1][i], static_cast<int>(i));
    EXPECT_EQ(tables.channels[2][i], static_cast<int>(i));
  }
  // -3 x 4096 / 4000 = -3.07 truncates to -3; the common offset adds to each.
  ASSERT_TRUE(piToneTables(adjust(-5, 0, 7, 2, 0), tables));
  EXPECT_EQ(tables.channels[0][0], 0);
  EXPECT_EQ(tables.channels[0][10], 7);
  EXPECT_EQ(tables.channels[1][10], 12);
  // Blue sums to 7 + 2 = 9, scaled to 9.216 and cut to 9, so entry 10 gives 19.
  EXPECT_EQ(tables.channels[2][10], 19);
}

TEST(PiToneTables, ContrastAndOffsetAddBeforeTheClamp) {
  // Contrast 100 takes entry 0 to -77; a red offset of 100 adds 102 before
  // the clamp, giving 25, while green is clamped to 0.
  PIToneTables tables;
  ASSERT_TRUE(piToneTables(adjust(100, 0, 0, 0, 100), tables));
  EXPECT_EQ(tables.channels[0][0], 25);
  EXPECT_EQ(tables.channels[1][0], 0);
  // The contrast shift of 127 would take this entry to 4222; the clamp holds it at 4095.
  EXPECT_EQ(tables.channels[1][4095], 4095);
}

TEST(PiToneTables, ExtremeHostWordsNeitherOverflowNorLeaveTheRange) {
  PIToneTables tables;
  // Red and common offset sum to 4294967294, beyond 32 signed bits, so the sum needs a wider type
  // before scaling. The lowest value is written as a difference because 2147483648 does not fit an
  // int.
  ASSERT_TRUE(piToneTables(adjust(2147483647, -2147483647 - 1, 0, 2147483647, 2147483647), tables));
  for (const auto &channel : tables.channels)
    for (const short entry : channel) {
      EXPECT_GE(entry, 0);
      EXPECT_LE(entry, 4095);
    }
}

}  // namespace pi_tone_tables_test
