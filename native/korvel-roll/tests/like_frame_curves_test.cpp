// Frames of like content share their tone curves; a frame of other content
// keeps its own fit.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

#include "like_frame_curves.h"

namespace korvel {
namespace {

// A histogram of 4096 bins with `count` samples spread evenly over
// [low, low + width).
std::vector<std::uint32_t> even_histogram(std::size_t low, std::size_t width, std::uint32_t count = 10) {
  std::vector<std::uint32_t> histogram(4096, 0);
  for (std::size_t i = low; i < low + width; ++i) histogram[i] = count;
  return histogram;
}

// A straight curve through (1550, 1550) with slope `slope`.
ToneCurve straight_curve(float slope) {
  ToneCurve curve(4096);
  for (std::size_t i = 0; i < curve.size(); ++i) curve[i] = 1550.0f + slope * (static_cast<float>(i) - 1550.0f);
  return curve;
}

// The likeness distance in whole code values.
constexpr std::size_t kApart = static_cast<std::size_t>(kLikeFrameDistance);

TEST(LikeFrameCurves, PercentilesAreWhereTheCountsLie) {
  const auto histogram = even_histogram(1000, 1000);
  EXPECT_EQ(histogram_percentile(histogram, 0.1), 1099);
  EXPECT_EQ(histogram_percentile(histogram, 0.5), 1499);
  EXPECT_EQ(histogram_percentile(histogram, 0.9), 1899);
  EXPECT_EQ(histogram_percentile(std::vector<std::uint32_t>(4096, 0), 0.5), 0);
}

TEST(LikeFrameCurves, LikenessFallsWithTheFarthestPercentile) {
  const auto base = even_histogram(1000, 1000);
  struct Case {
    std::size_t low, width;
    double likeness;
  } cases[] = {
      {1000, 1000, 1.0},                    // the same content
      {1000 + kApart / 2, 1000, 0.5},       // shifted half the distance
      {1000, 1000 + 10 * kApart / 8, 0.0},  // wider: its 90 % lies more than the distance up
      {1000 + 4 * kApart, 1000, 0.0},       // a stop brighter
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.low << " + " << c.width);
    EXPECT_NEAR(frame_likeness(base, even_histogram(c.low, c.width)), c.likeness, 0.02);
  }
}

TEST(LikeFrameCurves, LikeFramesShareTheirCurvesAndOthersKeepTheirOwn) {
  // Two frames of one scene whose fits differ, and a frame of other content.
  const auto scene = even_histogram(1000, 1000), other = even_histogram(1800, 600);
  const std::vector<ToneCurve> curves = {straight_curve(1.2f), straight_curve(1.0f), straight_curve(0.7f)};
  const std::vector<ToneCurve> shared = like_frame_curves(curves, {scene, scene, other});
  ASSERT_EQ(shared.size(), 3u);
  for (std::size_t e : {0u, 1000u, 1550u, 2500u, 4095u}) {
    SCOPED_TRACE(e);
    EXPECT_FLOAT_EQ(shared[0][e], shared[1][e]);
    EXPECT_NEAR(shared[0][e], straight_curve(1.1f)[e], 0.01f);
    EXPECT_FLOAT_EQ(shared[2][e], curves[2][e]);
  }
}

TEST(LikeFrameCurves, AHalfLikeFrameWeighsHalf) {
  const std::vector<ToneCurve> curves = {straight_curve(1.0f), straight_curve(1.3f)};
  const auto a = even_histogram(1000, 1000), b = even_histogram(1000 + kApart / 2, 1000);
  const std::vector<ToneCurve> shared = like_frame_curves(curves, {a, b});
  // Frame 0: (1 × 1.0 + 0.5 × 1.3) / 1.5 = 1.1; frame 1: (1 × 1.3 + 0.5 × 1.0) / 1.5 = 1.2.
  EXPECT_NEAR(shared[0][2550], straight_curve(1.1f)[2550], 2.0f);
  EXPECT_NEAR(shared[1][2550], straight_curve(1.2f)[2550], 2.0f);
}

}  // namespace
}  // namespace korvel
