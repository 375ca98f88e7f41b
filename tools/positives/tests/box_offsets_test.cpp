// A proposed box's distance from the true frame, side by side.
#include <gtest/gtest.h>

#include "box_offsets.h"

namespace korvel::measure {
namespace {

// A truth.json frame of a 600 × 400 raw.
nlohmann::json truth(double left, double top, double right, double bottom, double angle) {
  return {{"size", {600, 400}}, {"frame", {left, top, right, bottom}}, {"angle", angle}};
}

TEST(BoxOffsets, EachSideInsideIsPositiveOutsideNegative) {
  const nlohmann::json frame = truth(90, 48, 510, 352, 0);
  struct Case {
    double left, top, right, bottom;  // the box in pixels
    BoxOffsets expected;
  } cases[] = {
      {90, 48, 510, 352, {0, 0, 0, 0}},
      {104, 48, 504, 352, {14, 6, 0, 0}},
      {88, 56, 512, 350, {-2, -2, 8, 2}},
  };
  for (const Case &c : cases) {
    const BoxOffsets got = box_offsets(frame, {c.left / 600, c.top / 400, c.right / 600, c.bottom / 400, 0.0});
    EXPECT_NEAR(got.left, c.expected.left, 1e-9) << c.left;
    EXPECT_NEAR(got.right, c.expected.right, 1e-9) << c.right;
    EXPECT_NEAR(got.top, c.expected.top, 1e-9) << c.top;
    EXPECT_NEAR(got.bottom, c.expected.bottom, 1e-9) << c.bottom;
  }
}

TEST(BoxOffsets, ATurnedFrameIsMeasuredAboutItsTurnedCentre) {
  // The frame's centre lies 100 columns right of the raw's; turned by 90
  // degrees about the raw's centre it lands 100 rows below it, at (300, 300),
  // and the box there keeps the straight frame's 200 × 100 sides.
  const nlohmann::json frame = truth(300, 150, 500, 250, 90);
  const BoxOffsets on = box_offsets(frame, {200.0 / 600, 250.0 / 400, 400.0 / 600, 350.0 / 400, 90.0});
  for (double side : on.sides()) EXPECT_NEAR(side, 0, 1e-9);
  const BoxOffsets straight_centre = box_offsets(frame, {300.0 / 600, 150.0 / 400, 500.0 / 600, 250.0 / 400, 90.0});
  EXPECT_NEAR(straight_centre.left, 100, 1e-9);
  EXPECT_NEAR(straight_centre.top, -100, 1e-9);
}

}  // namespace
}  // namespace korvel::measure
