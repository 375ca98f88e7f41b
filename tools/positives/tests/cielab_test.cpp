// CIELAB of sRGB-encoded colours against D65: the primaries and white land
// where the standard puts them (a wrong white point tints the white, a
// swapped channel moves a primary), and hue angles are compared the short
// way round the circle.
#include <gtest/gtest.h>

#include "cielab.h"

namespace korvel::measure {
namespace {

TEST(Cielab, SrgbColoursLandWhereTheStandardPutsThem) {
  struct Case {
    const char *what;
    std::array<double, 3> encoded;
    Lab want;
  };
  const Case cases[] = {
      {"white", {1, 1, 1}, {100.0, 0.0, 0.0}},
      {"mid grey", {0.5, 0.5, 0.5}, {53.39, 0.0, 0.0}},
      {"black", {0, 0, 0}, {0.0, 0.0, 0.0}},
      {"red", {1, 0, 0}, {53.24, 80.09, 67.20}},
      {"green", {0, 1, 0}, {87.73, -86.18, 83.18}},
      {"blue", {0, 0, 1}, {32.30, 79.19, -107.86}},
      {"cyan", {0, 1, 1}, {91.11, -48.09, -14.13}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const Lab got = lab_from_srgb(c.encoded);
    EXPECT_NEAR(got.l, c.want.l, 0.05);
    EXPECT_NEAR(got.a, c.want.a, 0.05);
    EXPECT_NEAR(got.b, c.want.b, 0.05);
  }
}

TEST(Cielab, DecodingUndoesTheSrgbCurveOnBothItsPieces) {
  EXPECT_NEAR(srgb_decode(0.02), 0.02 / 12.92, 1e-12);
  EXPECT_NEAR(srgb_decode(0.5), 0.21404, 1e-5);
  EXPECT_NEAR(srgb_decode(1.0), 1.0, 1e-12);
  const std::array<double, 3> white = xyz_from_linear_srgb({1, 1, 1});
  EXPECT_NEAR(white[0], 0.95047, 1e-4);
  EXPECT_NEAR(white[1], 1.0, 1e-4);
  EXPECT_NEAR(white[2], 1.08883, 1e-4);
}

TEST(Cielab, HuesAreComparedTheShortWayRound) {
  struct Case {
    double hue, from, want;
  };
  const Case cases[] = {
      {5, 355, 10}, {355, 5, -10}, {90, 90, 0}, {180, 0, 180}, {0, 180, 180}, {730, 0, 10}, {10, 350.5, 19.5},
  };
  for (const Case &c : cases) EXPECT_NEAR(hue_difference(c.hue, c.from), c.want, 1e-9) << c.hue << " from " << c.from;
  EXPECT_NEAR(lab_hue({50, -10, 0}), 180.0, 1e-9);
  EXPECT_NEAR(lab_hue({50, 0, -10}), 270.0, 1e-9);
  EXPECT_NEAR(lab_hue({50, 10, -1e-9}), 360.0, 1e-6);
  EXPECT_LT(lab_hue({50, 10, -1e-9}), 360.0);
}

TEST(Cielab, ChromaAndTheDistanceOfABLeaveLightnessOut) {
  EXPECT_NEAR(lab_chroma({50, 3, 4}), 5.0, 1e-12);
  EXPECT_NEAR(ab_distance({20, 3, 4}, {90, 0, 0}), 5.0, 1e-12);
}

}  // namespace
}  // namespace korvel::measure
