// The slope constraint on the host build: what the rebuilt table holds for
// curves whose windows keep, reach or equal their limits, which column a
// call takes, the anchor at both ends, and records that reach past the
// tables (run under the sanitizers with tables of exactly lutSize entries).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "ContrastSlopeCases.h"
#include "OrvContrastAdjustCapabilityImpl.h"

namespace constrain_slope_test {

using namespace contrast_slope_cases;

struct Outcome {
  std::vector<std::int16_t> in, out;
  OrvContrastAdjustResults results;
  bool noError;
};

Outcome run(const OrvContrastAdjustParams &params, const std::vector<std::int16_t> &in, std::int32_t userContrast = 0,
        std::int32_t aggressiveness = 0) {
  OrvContrastAdjustCapabilityImpl impl(params);
  Outcome r{in, std::vector<std::int16_t>(in.size(), 77), {}, false};
  OrvErrorPtr error = OrvError::create(1, "test", "not yet", __FILE__, __LINE__);
  OrvErrorPtr &answered = impl.constrainSlope(error, userContrast, aggressiveness, r.in.data(), r.out.data());
  r.noError = &answered == &error && error.isNull();
  r.results = impl.m_results;
  return r;
}

std::int16_t clamped(double v, std::int32_t maxValue) {
  const auto t = static_cast<std::int32_t>(v + 0.5);
  return static_cast<std::int16_t>(t < 0 ? 0 : t > maxValue ? maxValue : t);
}

bool anyFlag(const OrvContrastAdjustResults &r) {
  return r.bWasLowerLimitMinReached || r.bWasLowerLimitMaxReached || r.bWasUpperMinLimitReached ||
         r.bWasUpperMaxLimitReached;
}

TEST(ConstrainSlope, CurveWithinTheLimitsComesBackHeldToTheRange) {
  OrvContrastAdjustParams params;
  params.maxValue = 4000;
  // Slope 1 rising to 1.2: within column 0's 0.8 … 1.5 everywhere, and
  // above 4000 at the top.
  const Outcome r = run(params, tableOf([](std::int32_t k) { return k + k * k / 40000; }));
  ASSERT_TRUE(r.noError);
  EXPECT_FALSE(anyFlag(r.results));
  EXPECT_GT(r.in[kEntries - 1], 4000);
  for (std::int32_t k = 0; k < kEntries; ++k) {
    const std::int16_t want = k == params.csFixedIndex ? r.in[k] : clamped(r.in[k], 4000);
    ASSERT_EQ(r.out[k], want) << k;
  }
  EXPECT_EQ(r.results.upperMinSlopeLimit, 0.8f);
  EXPECT_EQ(r.results.upperMaxSlopeLimit, 1.5f);
  EXPECT_EQ(r.results.lowerMinSlopeLimit, 0.8f);
  EXPECT_EQ(r.results.lowerMaxSlopeLimit, 1.5f);
}

TEST(ConstrainSlope, ASlopeEqualToALimitMarksNothing) {
  OrvContrastAdjustParams params;
  params.aUpperMinSlope[0] = params.aUpperMaxSlope[0] = params.aLowerMinSlope[0] = params.aLowerMaxSlope[0] = 1.0f;
  const Outcome equal = run(params, tableOf(identity));
  EXPECT_FALSE(anyFlag(equal.results));
  EXPECT_EQ(equal.out, equal.in);

  params.aUpperMinSlope[0] = std::nextafter(1.0f, 2.0f);
  params.aLowerMaxSlope[0] = std::nextafter(1.0f, 0.0f);
  const Outcome beyond = run(params, tableOf(identity));
  EXPECT_TRUE(beyond.results.bWasUpperMinLimitReached);
  EXPECT_TRUE(beyond.results.bWasLowerLimitMaxReached);
  EXPECT_FALSE(beyond.results.bWasUpperMaxLimitReached);
  EXPECT_FALSE(beyond.results.bWasLowerLimitMinReached);
}

TEST(ConstrainSlope, FlatStretchAboveTheAnchorRisesByTheMinimum) {
  // Aggressive frame, no user choice: column 1, upper minimum 0.5.
  const Outcome r = run(OrvContrastAdjustParams(), tableOf(flatAbove), 0, 2);
  EXPECT_TRUE(r.results.bWasUpperMinLimitReached);
  EXPECT_FALSE(r.results.bWasUpperMaxLimitReached || r.results.bWasLowerLimitMinReached ||
               r.results.bWasLowerLimitMaxReached);
  for (std::int32_t k = 0; k < 2010; ++k) ASSERT_EQ(r.out[k], k) << k;
  // The marked windows climb by exactly 0.5 an entry from the last value.
  for (std::int32_t k = 2010; k < 2410; ++k) ASSERT_EQ(r.out[k], clamped(2009 + 0.5 * (k - 2009), 4095)) << k;
  // Then the input again, raised by the step the run introduced.
  for (std::int32_t k = 2410; k < kEntries; ++k) ASSERT_EQ(r.out[k], r.in[k] + 200) << k;
}

TEST(ConstrainSlope, SteepStretchBelowTheAnchorDescendsByTheMaximum) {
  const Outcome r = run(OrvContrastAdjustParams(), tableOf(steepBelow), 0, 1);
  EXPECT_TRUE(r.results.bWasLowerLimitMaxReached);
  EXPECT_FALSE(r.results.bWasLowerLimitMinReached || r.results.bWasUpperMinLimitReached ||
               r.results.bWasUpperMaxLimitReached);
  for (std::int32_t k = 1010; k < kEntries; ++k) ASSERT_EQ(r.out[k], clamped(k, 4095)) << k;
  for (std::int32_t k = 810; k < 1010; ++k) ASSERT_EQ(r.out[k], clamped(1010 - 1.5 * (1010 - k), 4095)) << k;
  // Below the run the input follows 300 higher; below 0 it stays 0.
  for (std::int32_t k = 0; k < 810; ++k) ASSERT_EQ(r.out[k], clamped(r.in[k] + 300, 4095)) << k;
  EXPECT_EQ(r.out[0], 0);
  EXPECT_EQ(r.out[150], 50);
}

TEST(ConstrainSlope, ColumnByUserContrastAndAggressiveness) {
  struct Choice {
    std::int32_t userContrast, aggressiveness, column;
  };
  const Choice choices[] = {{1, 2, 0}, {2, 0, 2}, {3, 2, 3}, {4, 0, 4}, {5, 1, 5}, {6, 2, 6}, {0, 2, 1},
                            {0, 1, 0}, {0, 0, 0}, {7, 2, 1}, {7, 0, 0}, {-1, 2, 1}, {-1, 1, 0}};
  OrvContrastAdjustParams params;
  for (int j = 0; j < 7; ++j) {
    // Every limit of every column distinct.
    params.aLowerMinSlope[j] = 0.01f * j, params.aLowerMaxSlope[j] = 20.0f + j;
    params.aUpperMinSlope[j] = 0.02f * j, params.aUpperMaxSlope[j] = 40.0f + j;
  }
  for (const Choice &c : choices) {
    const Outcome r = run(params, tableOf(wavy), c.userContrast, c.aggressiveness);
    EXPECT_EQ(r.results.lowerMinSlopeLimit, params.aLowerMinSlope[c.column]) << c.userContrast;
    EXPECT_EQ(r.results.lowerMaxSlopeLimit, params.aLowerMaxSlope[c.column]) << c.userContrast;
    EXPECT_EQ(r.results.upperMinSlopeLimit, params.aUpperMinSlope[c.column]) << c.userContrast;
    EXPECT_EQ(r.results.upperMaxSlopeLimit, params.aUpperMaxSlope[c.column]) << c.userContrast;
  }
}

TEST(ConstrainSlope, AnchorAtEitherEndIsCopiedUnclamped) {
  OrvContrastAdjustParams params;
  params.csFixedIndex = 0;
  std::vector<std::int16_t> in = tableOf(identity);
  in[0] = -5;
  const Outcome first = run(params, in);
  EXPECT_EQ(first.out[0], -5);

  params.csFixedIndex = kEntries - 1;
  in = tableOf(identity);
  in[kEntries - 1] = 5000;
  const Outcome last = run(params, in);
  EXPECT_EQ(last.out[kEntries - 1], 5000);
  // Nothing above it; below it the identity, whose windows keep their
  // limits and never reach the jump at the anchor.
  EXPECT_FALSE(last.results.bWasLowerLimitMaxReached);
  EXPECT_EQ(last.out[kEntries - 2], kEntries - 2);
  EXPECT_EQ(last.out[100], 100);
}

TEST(ConstrainSlope, EveryWindowMarkedStillAnswersNoError) {
  OrvContrastAdjustParams params;
  params.aUpperMinSlope[0] = params.aLowerMinSlope[0] = 50.0f;
  const Outcome r = run(params, tableOf(wavy));
  EXPECT_TRUE(r.noError);
  EXPECT_TRUE(r.results.bWasUpperMinLimitReached && r.results.bWasLowerLimitMinReached);
  // Climbing 50 an entry from the anchor reaches the top at once and
  // falling 50 an entry reaches the bottom.
  EXPECT_EQ(r.out[1700], 4095);
  EXPECT_EQ(r.out[1400], 0);
}

TEST(ConstrainSlope, FlagsAndLimitsDescribeTheLastCallOnly) {
  OrvContrastAdjustParams params;
  OrvContrastAdjustCapabilityImpl impl(params);
  std::vector<std::int16_t> in = tableOf(flatAbove), out(kEntries);
  OrvErrorPtr error;
  impl.constrainSlope(error, 0, 2, in.data(), out.data());
  EXPECT_TRUE(impl.m_results.bWasUpperMinLimitReached);
  EXPECT_EQ(impl.m_results.upperMinSlopeLimit, 0.5f);
  in = tableOf(identity);
  impl.constrainSlope(error, 6, 0, in.data(), out.data());
  EXPECT_FALSE(anyFlag(impl.m_results));
  EXPECT_EQ(impl.m_results.upperMinSlopeLimit, 0.0f);
  EXPECT_EQ(impl.m_results.upperMaxSlopeLimit, 10.0f);
}

// Records outside the routine's limits read and write nothing outside the
// tables (the sanitizers watch) and still give a table held to the range.
TEST(ConstrainSlope, RecordsPastTheTablesStayInside) {
  for (const SlopeCase &c : slopeCases()) {
    OrvContrastAdjustParams params;
    c.setup(params);
    const Outcome r = run(params, tableOf(c.input), c.userContrast, c.aggressiveness);
    EXPECT_TRUE(r.noError) << c.what;
    const std::int32_t anchor = params.csFixedIndex;
    for (std::int32_t k = 0; k < kEntries; ++k) {
      if (k == anchor) continue;
      ASSERT_GE(r.out[k], 0) << c.what << " " << k;
      ASSERT_LE(r.out[k], params.maxValue) << c.what << " " << k;
    }
  }
}

TEST(ConstrainSlope, UnusableGeometryOrAnchorChangesNoSlope) {
  struct Bad {
    const char *what;
    std::int32_t granularity, samples;
    std::int16_t fixed;
  };
  const Bad cases[] = {{"no samples", 20, 0, 1550},         {"width 0", 0, 5, 1550},
                       {"negative width", -20, 5, 1550},     {"step 0", 20, 30, 1550},
                       {"anchor past the end", 20, 5, 5000}, {"anchor below 0", 20, 5, -1}};
  for (const Bad &b : cases) {
    OrvContrastAdjustParams params;
    params.csGranularity = b.granularity;
    params.csNSamples = b.samples;
    params.csFixedIndex = b.fixed;
    params.aUpperMinSlope[0] = params.aLowerMinSlope[0] = 50.0f;  // would mark every window
    const Outcome r = run(params, tableOf(wavy));
    EXPECT_FALSE(anyFlag(r.results)) << b.what;
    for (std::int32_t k = 0; k < kEntries; ++k) {
      if (k == params.csFixedIndex) {
        ASSERT_EQ(r.out[k], r.in[k]) << b.what;
      } else {
        ASSERT_EQ(r.out[k], clamped(r.in[k], 4095)) << b.what << " " << k;
      }
    }
  }
}

TEST(ConstrainSlope, WindowsThatReachPastTheEndAreClipped) {
  // Upper windows up to 4095: the last ones cover entries past the table.
  OrvContrastAdjustParams params;
  params.csUpperIndex = 4095;
  params.aUpperMinSlope[0] = 50.0f;
  const Outcome r = run(params, tableOf(identity));
  EXPECT_TRUE(r.results.bWasUpperMinLimitReached);
  EXPECT_EQ(r.out[kEntries - 1], 4095);
  // A smaller table than the record's windows: only lutSize entries exist.
  params.lutSize = 1600;
  const Outcome small = run(params, tableOf(identity, 1600));
  EXPECT_TRUE(small.results.bWasUpperMinLimitReached);
  // Windows at 1550 and 1570 climb 50 an entry to 3500 at 1589; the one at
  // 1590 would sample past the table and is not measured: the input
  // follows, raised by that step.
  EXPECT_EQ(small.out[1589], 1550 + 50 * 39);
  EXPECT_EQ(small.out[1599], 1599 + (1550 + 50 * 39 - 1589));
  EXPECT_EQ(small.out[1000], 1000);
}

}  // namespace constrain_slope_test
