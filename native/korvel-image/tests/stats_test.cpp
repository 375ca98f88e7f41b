/*
 * Pins the rank statistics on small unsorted lists: an interpolating percentile, the median, and a
 * percentile that picks one ranked value. All three give NaN for an empty list, and the first two
 * are also checked with NaN among the values, where it ranks last.
 */
#include "stats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "cube_test_support.h"

namespace korvel {
namespace {

using testing::kNaN;

// The position is q / 100 × (n − 1) in the sorted values. A fraction of one half or more is
// measured back from the upper neighbour, which affects only the rounding of the result.
TEST(Percentile, InterpolatesFromTheNearerEnd) {
  struct Case {
    std::vector<float> values;
    double q;
    float expected;
  };
  const Case cases[] = {
      {{5, 1, 4, 2, 3}, 0, 1},
      {{5, 1, 4, 2, 3}, 50, 3},
      {{5, 1, 4, 2, 3}, 100, 5},
      {{5, 1, 4, 2, 3}, 20, 1.8f},    // idx 0.8: 2 - (2 - 1) × 0.2
      {{10, 0}, 25, 2.5f},            // idx 0.25: 0 + 10 × 0.25
      {{10, 0}, 99.5, 9.95f},         // idx 0.995: 10 - 10 × 0.005
      {{7}, 99.5, 7},
      {{kNaN, 2, 1}, 0, 1},           // NaN ranks above every number
      {{kNaN, 2, 1}, 25, 1.5f},
  };
  for (const Case &c : cases) EXPECT_FLOAT_EQ(percentile(c.values, c.q), c.expected) << c.q;
  EXPECT_TRUE(std::isnan(percentile(std::vector<float>{kNaN, 2, 1}, 100)));
  // The line towards a NaN neighbour is NaN even at weight 0.
  EXPECT_TRUE(std::isnan(percentile(std::vector<float>{kNaN, 2, 1}, 50)));
  EXPECT_TRUE(std::isnan(percentile(std::vector<float>{}, 20)));
}

TEST(Median, OddEvenAndEmpty) {
  EXPECT_EQ(median(std::vector<float>{3, 1, 2}), 2.0f);
  EXPECT_EQ(median(std::vector<float>{4, 1, 3, 2}), 2.5f);
  EXPECT_EQ(median(std::vector<float>{8, -2}), 3.0f);
  EXPECT_TRUE(std::isnan(median(std::vector<float>{kNaN, 1, kNaN})));  // rank 1 of 1, NaN, NaN
  // NaN takes the top rank, so 4 is the middle of 1, 4, NaN.
  EXPECT_EQ(median(std::vector<float>{kNaN, 1, 4}), 4.0f);
  EXPECT_TRUE(std::isnan(median(std::vector<float>{})));
}

TEST(PercentileByRank, RoundsThePositionHalfAwayFromZero) {
  struct Case {
    std::vector<float> values;
    double p;
    float expected;
  };
  const Case cases[] = {
      {{40, 10, 30, 20, 50}, 0.5, 30},  // position 2
      {{40, 10, 30, 20}, 0.5, 30},      // position 1.5 rounds to 2
      {{40, 10, 30, 20}, 0.16, 10},     // 0.48 rounds to 0
      {{40, 10, 30, 20}, 1.0, 40},
  };
  // The case is copied so that the call gets a vector it may reorder without touching the table.
  for (Case c : cases) EXPECT_EQ(percentile_by_rank(c.values, c.p), c.expected) << c.p;
  std::vector<float> none;
  EXPECT_TRUE(std::isnan(percentile_by_rank(none, 0.5)));
}

}  // namespace
}  // namespace korvel
