// The rotate and scale exports: turns and resampling in place over the
// start of the host's block, angles outside the quarter turns refused with
// the planes untouched, failures answered with codes and log blocks.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "PIExports.h"
#include "piSessionFixture.h"

namespace pi_rotate_exports_test {

using Planes = std::vector<std::uint16_t>;
using pi_session_fixture::PISession;

// Samples stay below 4096, and the `room` samples after the last band keep 0xBEEF (48879), a value
// no band can hold. The 1000 added per band keeps bands apart: sample 0 is 0 in band 0 and 1000 in
// band 1.
Planes pattern(std::int32_t width, std::int32_t height, std::int32_t bands, std::size_t room = 0) {
  Planes p(static_cast<std::size_t>(width * height * bands) + room, 0xBEEF);
  for (std::int32_t b = 0; b < bands; ++b)
    for (std::int32_t i = 0; i < width * height; ++i)
      p[static_cast<std::size_t>(b * width * height + i)] = static_cast<std::uint16_t>((i * 37 + b * 1000) % 4096);
  return p;
}

// Sample (x, y) of band b of a planar picture `width` wide.
std::uint16_t at(const Planes &p, std::int32_t width, std::int32_t height, std::int32_t b, std::int32_t x,
                 std::int32_t y) {
  // Bands lie one after the other, so `height` is needed to step over whole bands. After a quarter
  // turn the caller must pass the swapped sizes, or the rows are read at the wrong stride.
  return p[static_cast<std::size_t>((b * height + y) * width + x)];
}

TEST_F(PISession, RotateTurnsClockwiseHalfAndCounterClockwise) {
  const std::int32_t w = 5, h = 3, bands = 3;
  const Planes in = pattern(w, h, bands);
  struct Case {
    std::int32_t angle;
    bool quarter;
    // The input position shown at output (x, y).
    std::int32_t (*sourceX)(std::int32_t, std::int32_t);
    std::int32_t (*sourceY)(std::int32_t, std::int32_t);
  };
  // The lambdas convert to plain function pointers, so they capture nothing; the 5 and 3 inside
  // them repeat `w` and `h` and must change with them. At 90 degrees output (0, 0) shows input (0,
  // 2), the bottom left sample; at 270 it shows (4, 0), the top right.
  const Case cases[] = {
      {90, true, [](std::int32_t, std::int32_t y) { return y; }, [](std::int32_t x, std::int32_t) { return 3 - 1 - x; }},
      {270, true, [](std::int32_t, std::int32_t y) { return 5 - 1 - y; }, [](std::int32_t x, std::int32_t) { return x; }},
      {180, false, [](std::int32_t x, std::int32_t) { return 5 - 1 - x; }, [](std::int32_t, std::int32_t y) { return 3 - 1 - y; }},
  };
  for (const Case &c : cases) {
    Planes planes = in;
    ASSERT_EQ(PIRotatePlanar(c.angle, planes.data(), w, h, bands), 0) << log();
    // A quarter turn makes 3 x 5 out of 5 x 3. The sample count stays 15 per band, so the turned
    // picture fits the same block.
    const std::int32_t ow = c.quarter ? h : w, oh = c.quarter ? w : h;
    for (std::int32_t b = 0; b < bands; ++b)
      for (std::int32_t y = 0; y < oh; ++y)
        for (std::int32_t x = 0; x < ow; ++x)
          ASSERT_EQ(at(planes, ow, oh, b, x, y), at(in, w, h, b, c.sourceX(x, y), c.sourceY(x, y)))
              << c.angle << " band " << b << " at " << x << "," << y;
  }
}

// Angle 0 is answered before any other argument is looked at: a negative width, a zero height, 99
// bands and a null block all give 0, and no error is logged.
TEST_F(PISession, RotateByZeroReturnsAtOnceWhateverTheArguments) {
  Planes planes = pattern(4, 4, 3);
  EXPECT_EQ(PIRotatePlanar(0, planes.data(), -1, 0, 99), 0);
  EXPECT_EQ(PIRotatePlanar(0, nullptr, 4, 4, 3), 0);
  EXPECT_EQ(planes, pattern(4, 4, 3));
  EXPECT_EQ(log().find("Error"), std::string::npos);
}

// Angles are not brought into range first: 360 is not taken as 0, nor -90 as 270. The sizes and
// bands passed are valid, which leaves the angle as the reason for the 98. Both calls work on the
// same block, so one comparison covers both.
TEST_F(PISession, AnglesOutsideTheQuarterTurnsAreRefusedWithThePlanesUntouched) {
  for (const std::int32_t angle : {45, -90, 360, 1}) {
    Planes planes = pattern(6, 4, 3);
    EXPECT_EQ(PIRotatePlanar(angle, planes.data(), 6, 4, 3), 98) << angle;
    EXPECT_EQ(PIScaleAndRotatePlanar(planes.data(), 1, 6, 4, 3, 2, 3, angle, 0), 98) << angle;
    EXPECT_EQ(planes, pattern(6, 4, 3)) << angle;
  }
  const std::string text = log();
  EXPECT_NE(text.find("\n\nRotatePlanar Error\nAn DroskError exception was thrown: \n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n\nScaleAndRotatePlanar Error\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Angle 45 is not one of 0, 90, 180 and 270 degrees"), std::string::npos) << text;
}

// Here the fourth band is turned like the others, unlike in the scaling export, which leaves the
// last of four as it was. In a half turn of 4 x 2, output (0, 0) comes from input (3, 1).
TEST_F(PISession, RotatePassesFourBandsOnWhole) {
  Planes planes = pattern(4, 2, 4);
  const Planes in = planes;
  ASSERT_EQ(PIRotatePlanar(180, planes.data(), 4, 2, 4), 0) << log();
  for (std::int32_t b = 0; b < 4; ++b) EXPECT_EQ(at(planes, 4, 2, b, 0, 0), at(in, 4, 2, b, 3, 1)) << b;
}

TEST_F(PISession, AQuarterTurnResamplesToTheSwappedSizeThenTurns) {
  // 30 x 20 to a 10 x 15 result at 90 degrees: resampled to 15 x 10, then
  // turned, which is what the two steps give one after the other.
  Planes expected = pattern(30, 20, 3);
  // The size arguments name the finished picture. For a 10 x 15 result at 90 degrees the
  // resampling step must therefore aim at 15 x 10, which the turn then swaps.
  ASSERT_EQ(PIScaleAndRotatePlanar(expected.data(), 1, 30, 20, 15, 10, 3, 0, 2), 0) << log();
  ASSERT_EQ(PIRotatePlanar(90, expected.data(), 15, 10, 3), 0);
  Planes planes = pattern(30, 20, 3);
  ASSERT_EQ(PIScaleAndRotatePlanar(planes.data(), 1, 30, 20, 10, 15, 3, 90, 2), 0) << log();
  // The result takes 450 of the block's 1800 samples and is packed at its front with the new plane
  // size as stride. The other 1350 must still hold the input.
  const std::size_t result = 10 * 15 * 3;
  EXPECT_EQ(Planes(planes.begin(), planes.begin() + result), Planes(expected.begin(), expected.begin() + result));
  const Planes in = pattern(30, 20, 3);
  EXPECT_EQ(Planes(planes.begin() + result, planes.end()), Planes(in.begin() + result, in.end()))
      << "only the result's part of the block is written";
}

TEST_F(PISession, ScalingUpFillsTheBlockBeyondTheInput) {
  // 4 x 3 doubled: nearest neighbour repeats each sample twice each way.
  Planes planes = pattern(4, 3, 3, 8 * 6 * 3 - 4 * 3 * 3);
  const Planes in = pattern(4, 3, 3);
  ASSERT_EQ(PIScaleAndRotatePlanar(planes.data(), 0, 4, 3, 8, 6, 3, 0, 0), 0) << log();
  for (std::int32_t b = 0; b < 3; ++b)
    for (std::int32_t y = 0; y < 6; ++y)
      for (std::int32_t x = 0; x < 8; ++x) ASSERT_EQ(at(planes, 8, 6, b, x, y), at(in, 4, 3, b, x / 2, y / 2));
}

TEST_F(PISession, UnknownInterpolationCodesResampleWithNearest) {
  // The copies are initialised in order from `nearest` before any call changes it, so all three
  // runs start from the same samples.
  Planes nearest = pattern(9, 7, 3, 13 * 10 * 3 - 9 * 7 * 3), seven = nearest, bicubic = nearest;
  ASSERT_EQ(PIScaleAndRotatePlanar(nearest.data(), 1, 9, 7, 13, 10, 3, 0, 0), 0);
  ASSERT_EQ(PIScaleAndRotatePlanar(seven.data(), 1, 9, 7, 13, 10, 3, 0, 7), 0);
  ASSERT_EQ(PIScaleAndRotatePlanar(bicubic.data(), 1, 9, 7, 13, 10, 3, 0, 2), 0);
  EXPECT_EQ(seven, nearest);
  // Without this check the equality above would also hold if the interpolation code had no effect
  // at all.
  EXPECT_NE(bicubic, nearest);
}

TEST_F(PISession, TwoAndFourBandsScaleAndRewriteOneAndThreePlanes) {
  // A half turn of the same size: the planes used are turned, the last one
  // stays as it was.
  struct Case {
    std::int32_t bands, used;
  };
  for (const Case c : {Case{4, 3}, Case{2, 1}}) {
    Planes planes = pattern(5, 4, c.bands);
    const Planes in = planes;
    // Input and output sizes are equal and the code is nearest, so the half turn alone moves
    // samples: output (0, 0) is input (4, 3).
    ASSERT_EQ(PIScaleAndRotatePlanar(planes.data(), 4, 5, 4, 5, 4, c.bands, 180, 0), 0) << log();
    for (std::int32_t b = 0; b < c.used; ++b) EXPECT_EQ(at(planes, 5, 4, b, 0, 0), at(in, 5, 4, b, 4, 3)) << b;
    // Each plane has 5 x 4 = 20 samples. With four bands the first 60 of 80 are rewritten, with
    // two bands the first 20 of 40, and the rest must match the input.
    const std::size_t rewritten = static_cast<std::size_t>(20 * c.used);
    EXPECT_EQ(Planes(planes.begin() + rewritten, planes.end()), Planes(in.begin() + rewritten, in.end())) << c.bands;
  }
}

// Zero and negative result sizes are refused with and without a quarter turn, and a null block
// with valid sizes gets the same 98. The check comes before any write, as the planes still equal a
// fresh pattern.
TEST_F(PISession, AResultSizeBelowOneIsADroskErrorAndLeavesThePlanes) {
  Planes planes = pattern(6, 4, 3);
  EXPECT_EQ(PIScaleAndRotatePlanar(planes.data(), 1, 6, 4, 0, 3, 3, 0, 1), 98);
  EXPECT_EQ(PIScaleAndRotatePlanar(planes.data(), 1, 6, 4, 3, -2, 3, 90, 1), 98);
  EXPECT_EQ(PIScaleAndRotatePlanar(nullptr, 1, 6, 4, 3, 2, 3, 0, 1), 98);
  EXPECT_EQ(planes, pattern(6, 4, 3));
  EXPECT_NE(log().find("\n\nScaleAndRotatePlanar Error\nAn DroskError exception was thrown: \n"), std::string::npos);
}

}  // namespace pi_rotate_exports_test
