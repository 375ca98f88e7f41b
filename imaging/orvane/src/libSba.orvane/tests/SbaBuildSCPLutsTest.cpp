// The scanner-correction tables from an order's neutral axis.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SbaEntries.h"

namespace sba_build_scp_luts_test {

struct ScpRun {
  SbaSCPSettings settings{2, 0, 0, 1.0, 1000.0};
  double result[9] = {};
  // One block holds the three channels' tables one after another. The fill of -7 lies outside the
  // 0 to 4095 an entry may take, so an entry that was never written shows up.
  std::vector<std::int16_t> tables = std::vector<std::int16_t>(3 * 4096, -7);

  std::int32_t run(std::int32_t gmSlope, std::int32_t gmOffset, std::int32_t illSlope, std::int32_t illOffset,
                   std::int32_t dminR = 0, std::int32_t dminG = 0, std::int32_t dminB = 0) {
    return SbaBuildSCPLuts(4096, gmSlope, gmOffset, illSlope, illOffset, dminR, dminG, dminB, &settings, result,
                           tables.data(), tables.data() + 4096, tables.data() + 8192);
  }
  std::int16_t at(int channel, int i) const { return tables[channel * 4096 + i]; }
};

TEST(SbaBuildSCPLuts, FlatAxisGivesTheIdentity) {
  ScpRun scp;
  ASSERT_EQ(scp.run(0, 0, 0, 0), 0);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(scp.result[k], 1.0, 1e-7);
    EXPECT_EQ(scp.result[3 + k], 0.0);
    // Gains may differ from 1 by a rounding error, but the entries must match exactly. The
    // assertion stops at the first wrong entry instead of reporting thousands.
    for (int i = 0; i < 4096; ++i) ASSERT_EQ(scp.at(k, i), i) << "channel " << k;
  }
  EXPECT_EQ(scp.result[7], 1.0);
  EXPECT_EQ(scp.result[8], 1.0);
}

TEST(SbaBuildSCPLuts, ASteepAxisIsLimitedBeforeTheStrength) {
  ScpRun scp;
  scp.settings.limit = 0.05;
  scp.settings.strength = 1.0;
  ASSERT_EQ(scp.run(2000, 0, -1500, 0), 0);
  // Result 6 is the axis's magnitude before limiting and result 7 the factor that brings it down
  // to the limit; an axis within the limit has the factor 1, as in the flat case.
  const double u = scp.result[6], v = scp.result[7];
  EXPECT_GT(u, 0.05);
  EXPECT_NEAR(u * v, 0.05, 1e-12);
  // The limited axis has the limit's magnitude: gains are 1 / r2 here.
  const double r = 1 / scp.result[0], g = 1 / scp.result[1], b = 1 / scp.result[2];
  // The root measures how far the three values lie apart: it is 0 when they are equal, and adding
  // the same amount to all three leaves it unchanged.
  EXPECT_NEAR(std::sqrt(r * r + g * g + b * b - r * g - r * b - g * b), 0.05, 1e-9);
}

TEST(SbaBuildSCPLuts, MinimumDensityPivotMapsTheMinimumOntoItself) {
  ScpRun scp;
  scp.settings.offsetOption = 1;
  // The three minima differ, so a channel that pivoted on another's minimum would miss its own.
  // One unit is allowed for rounding.
  ASSERT_EQ(scp.run(700, 0, 400, 0, 300, 450, 600), 0);
  EXPECT_NEAR(scp.at(0, 300), 300, 1);
  EXPECT_NEAR(scp.at(1, 450), 450, 1);
  EXPECT_NEAR(scp.at(2, 600), 600, 1);
}

TEST(SbaBuildSCPLuts, EntriesAreHeldToTwelveBits) {
  ScpRun scp;
  scp.settings.offsetOption = 0;
  scp.settings.visualWeighting = 1;
  ASSERT_EQ(scp.run(3000, 400, 3000, -400), 0);
  bool low = false, high = false;
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < 4096; ++i) {
      ASSERT_GE(scp.at(k, i), 0);
      ASSERT_LE(scp.at(k, i), 4095);
      // The end entries are left out because even an identity table holds 0 at index 0 and 4095 at
      // index 4095; reaching an end anywhere else shows that the axis drove it there.
      low = low || (i > 0 && scp.at(k, i) == 0);
      high = high || (i < 4095 && scp.at(k, i) == 4095);
    }
  EXPECT_TRUE(low && high) << "the fixture reaches both ends";
  EXPECT_NE(scp.result[8], 1.0);
}

TEST(SbaBuildSCPLuts, NeutralAxisWithNoLimitIsRefused) {
  ScpRun scp;
  scp.settings.limit = 0.0;
  // The same flat axis succeeds under the fixture's default limit, so the refusal comes from the
  // zero limit alone.
  EXPECT_EQ(scp.run(0, 0, 0, 0), 6300);
  EXPECT_EQ(scp.tables[0], -7) << "tables untouched";
}

}  // namespace sba_build_scp_luts_test
