/*
 * Checks the colour conversions, the fuzzy ramps and the rotation against values worked out by
 * hand. One table of colours serves both the forward conversion and its inverse. The fixed-point
 * conversion is held to the floating-point one times 1024, truncated toward zero. The remaining
 * tests take each function at its knots, where one branch hands over to the next.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RE_Fuzzy.h"
#include "RE_Opponent.h"
#include "RE_Rotate.h"
#include "RE_YHS.h"

namespace RE_YHSTest_file {

// The channels run over 0..s, Y and S are percentages and H is in degrees, with blue at 0, red at
// 120 and green at 240. For (200, 100, 50) on 255, Y is (200 + 50) * 50 / 255, about 49.02, H is
// 120 + 60 * (100 - 50) / 150 = 140 and S is 100 * 150 / 200 = 75.
struct YHSCase {
  double r, g, b, s;
  double Y, H, S;
};

// The primaries, grey and one pixel of each of the six channel orderings.
const YHSCase kYHSCases[] = {
    {255, 0, 0, 255, 50, 120, 100},
    {0, 255, 0, 255, 50, 240, 100},
    {0, 0, 255, 255, 50, 0, 100},
    {128, 128, 128, 255, 128 * 100.0 / 255, 0, 0},
    {0, 0, 0, 255, 0, 0, 0},
    {200, 100, 50, 255, 250 * 50.0 / 255, 120 + 60 * 50.0 / 150, 75},
    {200, 50, 100, 255, 250 * 50.0 / 255, 120 - 60 * 50.0 / 150, 75},
    {100, 50, 200, 255, 250 * 50.0 / 255, 60 * 50.0 / 150, 75},
    {100, 200, 50, 255, 250 * 50.0 / 255, 240 - 60 * 50.0 / 150, 75},
    {50, 200, 100, 255, 250 * 50.0 / 255, 240 + 60 * 50.0 / 150, 75},
    {50, 100, 200, 255, 250 * 50.0 / 255, 360 + 60 * -50.0 / 150, 75},
};

TEST(RE_YHSTest, FloatingPointMeasuresOfPrimariesGreyAndEveryOrdering) {
  for (const YHSCase &c : kYHSCases) {
    SCOPED_TRACE(testing::Message() << c.r << "," << c.g << "," << c.b);
    const RE_YHS yhs = RGB_To_YHS(c.r, c.g, c.b, c.s);
    EXPECT_NEAR(yhs.Y, c.Y, 1e-12);
    EXPECT_NEAR(yhs.H, c.H, 1e-12);
    EXPECT_NEAR(yhs.S, c.S, 1e-12);
  }
}

TEST(RE_YHSTest, FixedPointOfPureRedAndOfEveryOrderingTruncatesTowardZero) {
  const RE_YHSInt red = RGB_To_YHS_Int(255, 0, 0, 255);
  // The results carry a factor of 1024: 50 * 1024 = 51200, 120 * 1024 = 122880 and 100 * 1024 =
  // 102400.
  EXPECT_EQ(red.Y, 51200);
  EXPECT_EQ(red.H, 122880);
  EXPECT_EQ(red.S, 102400);
  // (G - B) x 61440 / (R - G) = -50 x 61440 / 150 = -20480 exactly; -1 more
  // of difference shows the truncation toward zero (-20889.6 -> -20889).
  EXPECT_EQ(RGB_To_YHS_Int(200, 50, 100, 255).H, 122880 - 20480);
  EXPECT_EQ(RGB_To_YHS_Int(200, 50, 101, 255).H, 122880 - 20889);
  // Blue is largest and R - G is negative, so the hue wraps up from 360 degrees: -50 * 61440 / 151
  // = -20344.4, cut to -20344 before 360 * 1024 is added.
  EXPECT_EQ(RGB_To_YHS_Int(50, 100, 201, 255).H, 360 * 1024 - 20344);
}

TEST(RE_YHSTest, FixedPointOfBlackAndGreyHasNoHueNorSaturation) {
  for (std::int32_t v : {0, 1, 128, 65535}) {
    const RE_YHSInt grey = RGB_To_YHS_Int(v, v, v, 65535);
    EXPECT_EQ(grey.S, 0) << v;
    EXPECT_EQ(grey.H, 0) << v;
    // For grey the largest and smallest channel are both v, hence 2 * v. At 65535 the product is
    // about 6.7e9, more than 32 bits hold, so it is formed in 64.
    EXPECT_EQ(grey.Y, static_cast<std::int32_t>(std::int64_t{2} * v * 51200 / 65535)) << v;
  }
  // A full scale of zero gives Y = 0 and no division by zero.
  EXPECT_EQ(RGB_To_YHS_Int(10, 20, 30, 0).Y, 0);
}

TEST(RE_YHSTest, FixedPointOfSixteenBitSamplesDoesNotOverflow) {
  const RE_YHSInt white = RGB_To_YHS_Int(65535, 65535, 65535, 65535);
  EXPECT_EQ(white.Y, 102400);
  const RE_YHSInt red = RGB_To_YHS_Int(65535, 0, 0, 65535);
  EXPECT_EQ(red.S, 102400);
  EXPECT_EQ(red.H, 122880);
  // Green is largest, so the hue is 240 degrees plus a share of B - R = -60000. The product 60000
  // * 61440 is about 3.7e9, past the signed 32-bit limit.
  EXPECT_EQ(RGB_To_YHS_Int(60000, 65535, 0, 65535).H, 240 * 1024 - static_cast<std::int32_t>(60000LL * 61440 / 65535));
}

// The fixed point truncates the exact value times 1024: never a whole step
// away from the floating point.
TEST(RE_YHSTest, FixedPointAgreesWithFloatingPointWithinOneStep) {
  for (std::int32_t s : {255, 4095, 65535}) {
    // A seventh of the scale gives eight levels per channel, so 512 colours for each scale. At 255
    // the step is 36 and the levels run from 0 to 252.
    const std::int32_t step = s / 7;
    for (std::int32_t r = 0; r <= s; r += step)
      for (std::int32_t g = 0; g <= s; g += step)
        for (std::int32_t b = 0; b <= s; b += step) {
          const RE_YHS f = RGB_To_YHS(r, g, b, s);
          const RE_YHSInt i = RGB_To_YHS_Int(r, g, b, s);
          SCOPED_TRACE(testing::Message() << r << "," << g << "," << b << " / " << s);
          EXPECT_LT(std::fabs(f.Y * 1024 - i.Y), 1.0);
          EXPECT_LT(std::fabs(f.H * 1024 - i.H), 1.0);
          EXPECT_LT(std::fabs(f.S * 1024 - i.S), 1.0);
        }
  }
}

TEST(RE_YHSTest, InverseGivesBackPureRedAndRoundTripsColours) {
  const RE_RGB red = YHS_To_RGB(50, 120, 100, 255);
  EXPECT_NEAR(red.R, 255, 1e-9);
  EXPECT_NEAR(red.G, 0, 1e-9);
  EXPECT_NEAR(red.B, 0, 1e-9);
  // With saturation 0 the hue of 77 has no effect, and the three channels are 40 percent of 255,
  // which is 102.
  const RE_RGB grey = YHS_To_RGB(40, 77, 0, 255);
  EXPECT_EQ(grey.R, 255 * 0.01 * 40);
  EXPECT_EQ(grey.G, grey.R);
  EXPECT_EQ(grey.B, grey.R);
  for (const YHSCase &c : kYHSCases) {
    const RE_RGB back = YHS_To_RGB(c.Y, c.H, c.S, c.s);
    SCOPED_TRACE(testing::Message() << c.r << "," << c.g << "," << c.b);
    EXPECT_NEAR(back.R, c.r, 1e-9);
    EXPECT_NEAR(back.G, c.g, 1e-9);
    EXPECT_NEAR(back.B, c.b, 1e-9);
  }
}

TEST(RE_YHSTest, ChannelRampAtItsKnotsAndWrappedOnce) {
  // The ramp climbs from 10 to 30 over 0..60, stays there to 180, falls back by 240 and stays low
  // to 360. One turn is added or taken off outside that range: 390 becomes 30 and gives 20, and
  // 720 becomes 360 and gives 10.
  const struct {
    double h, value;
  } cases[] = {{0, 10}, {30, 20}, {60, 30}, {179, 30}, {180, 30}, {210, 20}, {240, 10}, {300, 10},
               {360, 10}, {390, 20}, {-30, 10}, {-330, 20}, {720, 10}};
  for (const auto &c : cases) EXPECT_NEAR(YHS_Value(10, 30, c.h), c.value, 1e-12) << c.h;
}

TEST(RE_YHSTest, OpponentAxesOfKnownColoursAndTheirExactInverse) {
  const RE_Opponent white = RGB_To_Opponent(4095, 4095, 4095, 4095);
  // Samples are brought to a scale of 255 first, so white at 4095 gives the same N as white at
  // 255, about 441.67.
  EXPECT_NEAR(white.N, 3 * 255 / std::sqrt(3.0), 1e-9);
  EXPECT_NEAR(white.X, 0, 1e-12);
  EXPECT_NEAR(white.Z, 0, 1e-12);
  const RE_Opponent red = RGB_To_Opponent(255, 0, 0, 255);
  EXPECT_NEAR(red.X, 255 / std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(red.Z, 255 / std::sqrt(6.0), 1e-9);
  const RE_Opponent green = RGB_To_Opponent(0, 255, 0, 255);
  EXPECT_NEAR(green.Z, -2 * 255 / std::sqrt(6.0), 1e-9);
  const double colours[][4] = {{12, 200, 77, 255}, {65535, 0, 30000, 65535}, {1, 2, 3, 4095}};
  for (const auto &c : colours) {
    const RE_Opponent o = RGB_To_Opponent(c[0], c[1], c[2], c[3]);
    const RE_RGB back = Opponent_To_RGB(o.N, o.X, o.Z, c[3]);
    // The tolerance grows with the full scale, because rounding errors grow with the size of the
    // samples.
    EXPECT_NEAR(back.R, c[0], 1e-9 * c[3]);
    EXPECT_NEAR(back.G, c[1], 1e-9 * c[3]);
    EXPECT_NEAR(back.B, c[2], 1e-9 * c[3]);
  }
}

TEST(RE_YHSTest, FuzzyRampsAtTheirKnotsInsideAndOutside) {
  // Both ends of the range belong to the ramps: falling is 1 at 0 and rising is 1 at 10. Outside
  // it they drop to 0 and do not hold their end value, as -1 and 11 show.
  const struct {
    double v, triangle, falling, rising;
  } cases[] = {
      // Triangle (v, 5, 0, 10), falling and rising over 0..10.
      {-1, 0, 0, 0}, {0, 0, 1, 0}, {2.5, 0.5, 0.75, 0.25}, {5, 1, 0.5, 0.5},
      {7.5, 0.5, 0.25, 0.75}, {10, 0, 0, 1}, {11, 0, 0, 0},
  };
  for (const auto &c : cases) {
    EXPECT_DOUBLE_EQ(Fuzzy_Triangle(c.v, 5, 0, 10), c.triangle) << c.v;
    EXPECT_DOUBLE_EQ(Fuzzy_Falling(c.v, 0, 10), c.falling) << c.v;
    EXPECT_DOUBLE_EQ(Fuzzy_Rising(c.v, 0, 10), c.rising) << c.v;
  }
  // A lopsided triangle: 2 below the peak, 8 above.
  EXPECT_DOUBLE_EQ(Fuzzy_Triangle(3, 4, 2, 12), 0.5);
  // The sides are scaled separately: (3 - 2) / (4 - 2) and (12 - 8) / (12 - 4) both give 0.5.
  EXPECT_DOUBLE_EQ(Fuzzy_Triangle(8, 4, 2, 12), 0.5);
}

TEST(RE_YHSTest, RotationAboutACentreInImageAxes) {
  // The arc cosine of 0 is a quarter turn in radians.
  const double quarter = std::acos(0.0);
  // A quarter turn takes the point right of the centre to below it (rows
  // grow downwards).
  EXPECT_NEAR(Rotate_X(13, 20, 10, 20, quarter), 10, 1e-12);
  EXPECT_NEAR(Rotate_Y(13, 20, 10, 20, quarter), 23, 1e-12);
  // A half turn negates the offset (3, 4) from the centre, giving (10 - 3, 20 - 4).
  EXPECT_NEAR(Rotate_X(13, 24, 10, 20, 2 * quarter), 7, 1e-12);
  EXPECT_NEAR(Rotate_Y(13, 24, 10, 20, 2 * quarter), 16, 1e-12);
  EXPECT_EQ(Rotate_X(13, 24, 10, 20, 0), 13);
  EXPECT_EQ(Rotate_Y(13, 24, 10, 20, 0), 24);
}

}  // namespace RE_YHSTest_file
