// The graphs the exported interface builds over planar caller samples: the
// turn by a right angle and the scale and turn.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "imaRotateRightAngle.h"
#include "imaScaleAndRotate.h"

namespace ima_exported_graphs_test {

using Samples = std::vector<std::uint16_t>;

// width x height x bands planar samples, each telling its place.
Samples planar(std::int32_t w, std::int32_t h, std::int32_t bands) {
  Samples s(static_cast<std::size_t>(w * h * bands));
  for (std::int32_t b = 0; b < bands; ++b)
    for (std::int32_t y = 0; y < h; ++y)
      for (std::int32_t x = 0; x < w; ++x) s[static_cast<std::size_t>((b * h + y) * w + x)] = static_cast<std::uint16_t>(1000 * b + 50 * y + x);
  return s;
}

std::uint16_t at(const Samples &s, std::int32_t w, std::int32_t h, std::int32_t x, std::int32_t y, std::int32_t b) {
  return s[static_cast<std::size_t>((b * h + y) * w + x)];
}

TEST(ImaExportedGraphs, QuarterTurnsComeBackAndAngleZeroDoesNothing) {
  const Samples original = planar(5, 3, 3);
  Samples s = original;
  imaRotateRightAngle(s.data(), 5, 3, 3, 0);
  EXPECT_EQ(s, original);
  imaRotateRightAngle(s.data(), 5, 3, 3, 90);
  // Clockwise: the bottom-left pixel comes to the top-left; 3 wide, 5 high.
  EXPECT_EQ(at(s, 3, 5, 0, 0, 1), at(original, 5, 3, 0, 2, 1));
  EXPECT_EQ(at(s, 3, 5, 2, 4, 2), at(original, 5, 3, 4, 0, 2));
  imaRotateRightAngle(s.data(), 3, 5, 3, 270);
  EXPECT_EQ(s, original);
  imaRotateRightAngle(s.data(), 5, 3, 3, 180);
  EXPECT_EQ(at(s, 5, 3, 0, 0, 0), at(original, 5, 3, 4, 2, 0));
  imaRotateRightAngle(s.data(), 5, 3, 3, 180);
  EXPECT_EQ(s, original);
}

TEST(ImaExportedGraphs, ScaleAndTurnEndsAtTheNewSize) {
  Samples source = planar(4, 3, 3);
  // Same size, no turn, nearest: the samples unchanged.
  Samples same(4 * 3 * 3);
  imaScaleAndRotate(source.data(), 4, 3, 3, same.data(), 4, 3, 0, 0, 1);
  EXPECT_EQ(same, source);
  // A quarter turn resamples to (3, 4) first: at the same size it is the
  // plain turn.
  Samples turned(3 * 4 * 3), expected = source;
  imaScaleAndRotate(source.data(), 4, 3, 3, turned.data(), 3, 4, 90, 0, 0);
  imaRotateRightAngle(expected.data(), 4, 3, 3, 90);
  EXPECT_EQ(turned, expected);
  // Twice the size, nearest, then the half turn.
  Samples doubled(8 * 6 * 3);
  imaScaleAndRotate(source.data(), 4, 3, 3, doubled.data(), 8, 6, 180, 0, 4);
  EXPECT_EQ(at(doubled, 8, 6, 0, 0, 2), at(source, 4, 3, 3, 2, 2));
  EXPECT_EQ(at(doubled, 8, 6, 7, 5, 1), at(source, 4, 3, 0, 0, 1));
  // Bilinear with the turn of 270 is the resampling to 6 x 8 turned
  // anticlockwise.
  Samples bilinear(8 * 6 * 3), resampled(6 * 8 * 3);
  imaScaleAndRotate(source.data(), 4, 3, 3, bilinear.data(), 8, 6, 270, 1, 1);
  imaScaleAndRotate(source.data(), 4, 3, 3, resampled.data(), 6, 8, 0, 1, 1);
  imaRotateRightAngle(resampled.data(), 6, 8, 3, 270);
  EXPECT_EQ(bilinear, resampled);
  EXPECT_NE(resampled, Samples(resampled.size(), resampled[0]));
}

TEST(ImaExportedGraphs, FourBandsAreScaledAsThreeAndTwoAsOne) {
  for (const std::int32_t bands : {4, 2}) {
    const std::int32_t used = bands - 1;
    Samples all = planar(4, 3, bands), first(all.begin(), all.begin() + 4 * 3 * used);
    Samples fromAll(6 * 5 * used), fromFirst(6 * 5 * used);
    imaScaleAndRotate(all.data(), 4, 3, bands, fromAll.data(), 6, 5, 0, 2, 1);
    imaScaleAndRotate(first.data(), 4, 3, used, fromFirst.data(), 6, 5, 0, 2, 1);
    EXPECT_EQ(fromAll, fromFirst) << bands;
  }
}

}  // namespace ima_exported_graphs_test
