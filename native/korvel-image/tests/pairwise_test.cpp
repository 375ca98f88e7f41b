// Blocked pairwise sums: the order of additions is fixed by the rules.
#include <gtest/gtest.h>

#include <vector>

#include "pairwise.h"

namespace korvel {
namespace {

// Values whose float sum depends on the order of the additions.
std::vector<float> awkward(std::size_t n) {
  std::vector<float> v(n);
  // Every third value is near 1e7, where neighbouring floats lie 1 apart. Adding one to a small
  // sum rounds off its fraction, so another order of additions gives another total.
  for (std::size_t i = 0; i < n; ++i) v[i] = (i % 3 == 0 ? 1.0e7f : 1.0f) * (i % 2 ? -1.0f : 1.0f) + 0.37f * i;
  return v;
}

TEST(PairwiseSum, EmptyListSumsToZero) {
  // With a count of 0 the pointer is null and must not be read.
  EXPECT_EQ(pairwise_sum32(nullptr, 0), 0.0f);
  EXPECT_EQ(pairwise_sum64(nullptr, 0), 0.0);
}

TEST(PairwiseSum, SevenValuesStrictlyLeftToRight) {
  const std::vector<float> x = awkward(7);
  float expected = 0.0f;
  for (float v : x) expected += v;
  EXPECT_EQ(pairwise_sum32(x.data(), 7), expected);
}

TEST(PairwiseSum, EightValuesCombinePairwise) {
  const std::vector<float> x{1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0e8f, -1.0e8f};
  // Near 1e8 floats lie 8 apart. In pairs the large values cancel first and leave 6; from left to
  // right 6 + 1e8 rounds to 100000008 and leaves 8.
  const float expected = ((x[6] + x[7]) + (x[5] + x[4])) + ((x[3] + x[2]) + (x[1] + x[0]));
  float left_to_right = 0.0f;
  for (float v : x) left_to_right += v;
  ASSERT_NE(expected, left_to_right) << "the values must tell the orders apart";
  EXPECT_EQ(pairwise_sum32(x.data(), 8), expected);
}

TEST(PairwiseSum, PartialSumsOverGroupsOfEightThenTheRest) {
  const std::vector<float> x = awkward(19);
  float s[8];
  // Sixteen of the 19 values go into eight running sums; the last three are added one by one after
  // those are combined.
  for (int j = 0; j < 8; ++j) s[j] = x[j] + x[8 + j];
  float expected = ((s[6] + s[7]) + (s[5] + s[4])) + ((s[3] + s[2]) + (s[1] + s[0]));
  for (int i = 16; i < 19; ++i) expected += x[i];
  EXPECT_EQ(pairwise_sum32(x.data(), 19), expected);
}

// first is n / 2 rounded down to a multiple of 8: 200 / 2 = 100 gives 96, and 1001 / 2 = 500 gives
// 496.
struct SplitCase {
  std::size_t n;
  std::size_t first;
};

class PairwiseSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(PairwiseSplit, LongListsSplitAtAMultipleOfEightNearTheMiddle) {
  const SplitCase &c = GetParam();
  const std::vector<float> x = awkward(c.n);
  // Compares the function with itself on the two parts, so it relies on the shorter lists being
  // checked above. Parts as long as 496 split again.
  EXPECT_EQ(pairwise_sum32(x.data(), c.n),
            pairwise_sum32(x.data(), c.first) + pairwise_sum32(x.data() + c.first, c.n - c.first));
  std::vector<double> d(x.begin(), x.end());
  for (double &v : d) v *= 1.0e9;
  EXPECT_EQ(pairwise_sum64(d.data(), c.n),
            pairwise_sum64(d.data(), c.first) + pairwise_sum64(d.data() + c.first, c.n - c.first));
}

INSTANTIATE_TEST_SUITE_P(Cases, PairwiseSplit,
                         ::testing::Values(SplitCase{129, 64}, SplitCase{200, 96},
                                           SplitCase{1000, 496}, SplitCase{1001, 496}));

TEST(PairwiseSum, SixtyFourBitFollowsTheSameRules) {
  // Doubles near 1e17 lie 16 apart, so 3.0 added to such a value is lost.
  std::vector<double> x{1.0e17, 3.0, -1.0e17, 5.5, 7.25, 1.0e17, 0.125, -1.0e17, 2.0};
  const double expected = (((x[6] + x[7]) + (x[5] + x[4])) + ((x[3] + x[2]) + (x[1] + x[0]))) + x[8];
  EXPECT_EQ(pairwise_sum64(x.data(), 9), expected);
}

}  // namespace
}  // namespace korvel
