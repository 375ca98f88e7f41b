/*
 * Pins the edge behaviour of the histogram searches: which index of a plateau is reported, what
 * happens at the ends, and how bounds are read. The position is both input and output, so it is
 * set again before each search. A search that runs out of bins still returns kDRok and reports -1
 * through the position, while impossible bounds or a zero window give an error status. Smoothing
 * and the trapezoid are checked with values that can be worked out by hand.
 */
#include "DRhistogram.h"
#include "DRstatus.h"

#include <gtest/gtest.h>

#include <vector>

namespace DRprofileSearchTestFile {

using Search = int32_t (*)(const int32_t*, int32_t, int32_t*);

struct SearchCase {
  const char* name;
  Search search;
  std::vector<int32_t> counts;
  int32_t from;
  int32_t expected;
};

TEST(DRprofileSearch, PeaksAndValleys) {
  // A plateau is reported by the index met first in walking direction. Forwards, {0, 4, 4, 4, 1}
  // gives 1; backwards from bin 3, {5, 2, 2, 3, 1} gives 2, though bin 1 is just as low. The walk
  // must also see the turn: {0, 0, 0, 3} has no rise before its start and gives -1.
  const SearchCase cases[] = {
      {"peak after a dip", DRhistogramNextPeak, {5, 3, 4, 4, 6, 2}, 1, 4},
      {"valley after a rise", DRhistogramNextValley, {1, 3, 2, 2, 5}, 1, 2},
      {"peak from the first bin climbs at once", DRhistogramNextPeak, {1, 2, 2, 1}, 0, 1},
      {"plateau keeps its first index", DRhistogramNextPeak, {0, 4, 4, 4, 1}, 0, 1},
      {"peak never followed by a fall", DRhistogramNextPeak, {1, 2, 3}, 0, -1},
      {"position outside", DRhistogramNextPeak, {1, 2, 1}, 3, -1},
      {"previous peak mirrors the next", DRhistogramPrevPeak, {2, 6, 4, 4, 3, 5}, 4, 1},
      {"previous peak from the last bin", DRhistogramPrevPeak, {1, 3, 2}, 2, 1},
      {"previous valley, first index met walking back", DRhistogramPrevValley, {5, 2, 2, 3, 1}, 3, 2},
      {"previous valley running off the start", DRhistogramPrevValley, {0, 0, 0, 3}, 3, -1},
  };
  for (const auto& c : cases) {
    int32_t p = c.from;
    EXPECT_EQ(c.search(c.counts.data(), static_cast<int32_t>(c.counts.size()), &p), kDRok) << c.name;
    EXPECT_EQ(p, c.expected) << c.name;
  }
}

TEST(DRprofileSearch, LevelCrossings) {
  const int32_t h[] = {0, 5, 9, 3, 1, 7};
  int32_t p = 0;
  DRhistogramNextAbove(h, 6, 4, &p);
  EXPECT_EQ(p, 1);
  p = 2;
  DRhistogramNextBelow(h, 6, 4, &p);
  EXPECT_EQ(p, 3);
  p = 2;
  DRhistogramBackBelow(h, 6, 4, &p);
  EXPECT_EQ(p, 0);
  // Bin 5 holds 7 and is the last one, so no bin below 4 is left.
  p = 5;
  DRhistogramNextBelow(h, 6, 4, &p);
  EXPECT_EQ(p, -1);
  // A position of -1 from an earlier failed search passes through as -1.
  p = -1;
  DRhistogramBackBelow(h, 6, 4, &p);
  EXPECT_EQ(p, -1);
}

TEST(DRprofileSearch, ArgMax) {
  const int32_t h[] = {3, 7, 7, 2};
  int32_t out = 0;
  // A lower bound of -1 alone selects the whole histogram: the result 1 lies beyond the given
  // upper bound of 0.
  EXPECT_EQ(DRhistogramArgMax(h, 4, -1, 0, &out), kDRok);
  EXPECT_EQ(out, 1);
  EXPECT_EQ(DRhistogramArgMax(h, 4, 2, 3, &out), kDRok);
  EXPECT_EQ(out, 2);
  EXPECT_EQ(DRhistogramArgMax(h, 4, 3, 2, &out), kDRlineRegion);
  // Bin 4 does not exist in a histogram of 4.
  EXPECT_EQ(DRhistogramArgMax(h, 4, 0, 4, &out), kDRlineRegion);
  const int32_t negative[] = {-1, -3};
  // Negative counts do not qualify as a maximum, so the index stays at -1.
  EXPECT_EQ(DRhistogramArgMax(negative, 2, -1, -1, &out), kDRok);
  EXPECT_EQ(out, -1);
}

TEST(DRprofileSearch, SmoothingUsesPartialWindowsAtTheEnds) {
  const int32_t profile[] = {0, 0, 9, 0, 0, 0, 3};
  int32_t out[7] = {};
  ASSERT_EQ(DRprofileSmooth(profile, 7, 3, out), kDRok);
  // Ends average two values, the middle three, means rounded half up.
  const int32_t expected[] = {0, 3, 3, 3, 0, 1, 2};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(out[i], expected[i]) << i;
  EXPECT_EQ(DRprofileSmooth(profile, 7, 0, out), kDRbadArgument);
}

TEST(DRprofileSearch, Trapezoid) {
  EXPECT_DOUBLE_EQ(DRfuzzyTrapezoid(1, 1, 2, 3, 4), 0.0);
  EXPECT_DOUBLE_EQ(DRfuzzyTrapezoid(1.5, 1, 2, 3, 4), 0.5);
  EXPECT_DOUBLE_EQ(DRfuzzyTrapezoid(3, 1, 2, 3, 4), 1.0);
  // On the falling edge from 3 to 4 this gives (4 - 3.75) / 1 = 0.25.
  EXPECT_DOUBLE_EQ(DRfuzzyTrapezoid(3.75, 1, 2, 3, 4), 0.25);
  EXPECT_DOUBLE_EQ(DRfuzzyTrapezoid(4, 1, 2, 3, 4), 0.0);
  // Shoulder and foot together: a step.
  EXPECT_DOUBLE_EQ(DRfuzzyTrapezoid(5, 1, 2, 4, 4), 0.0);
}

} // namespace DRprofileSearchTestFile
