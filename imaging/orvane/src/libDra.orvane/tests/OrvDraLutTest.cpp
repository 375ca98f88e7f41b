// The DRA table: ranges found from histograms, their combination, and the
// table that keeps the mid-tones and fits the range onto the paper.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "OrvDraCapabilityImpl.h"
#include "draFindRange.h"
#include "keepMidPtLut.h"
#include "orvNoError.h"

namespace orv_dra_lut_test {

constexpr std::int32_t kBins = 4096;

std::vector<std::int16_t> tableFor(const OrvDraParams &params, std::int32_t lighting, std::int16_t low,
                                   std::int16_t high) {
  // The table is filled with -7, a value the clamp to 0 and above cannot produce, so an entry that
  // was not written stands out.
  std::vector<std::int16_t> table(kBins, -7);
  keepMidPtLut(params, lighting, low, high, table.data(), kBins);
  return table;
}

TEST(KeepMidPtLut, RangeInsideThePaperGivesTheIdentity) {
  // The range 900 to 1800 lies within the paper range 860 to 1900, so neither end has to move, and
  // the default curves are straight lines.
  const std::vector<std::int16_t> table = tableFor(OrvDraParams::cleared(), 0, 900, 1800);
  for (std::int32_t i = 0; i < kBins; ++i) ASSERT_EQ(table[i], i) << i;
}

TEST(KeepMidPtLut, WideRangeIsFittedOntoThePaper) {
  const std::vector<std::int16_t> table = tableFor(OrvDraParams::cleared(), 0, 500, 3000);
  EXPECT_EQ(table[1550], 1550);
  for (std::int32_t i = 1551; i < 3000; ++i)
    ASSERT_NEAR(table[i], 1550 + (i - 1550) * 350.0 / 1450.0, 1.0) << i;
  // The effective maximum 3000 lands on the paper maximum 1900, and from there on each entry keeps
  // that distance of 1100.
  for (std::int32_t i = 3000; i < kBins; ++i) ASSERT_EQ(table[i], i - 1100) << i;
  for (std::int32_t j = 500; j < 1550; ++j) ASSERT_NEAR(table[j], 860 + (j - 500) * 690.0 / 1050.0, 1.0) << j;
  EXPECT_EQ(table[500], 860);
  // Entry 500 maps to 860 and each step down takes one off, so entry 0 ends at 360 and the clamp
  // at 0 is not reached.
  for (std::int32_t j = 0; j < 500; ++j) ASSERT_EQ(table[j], 360 + j) << j;
}

TEST(KeepMidPtLut, FrontLitFramesLoseAShareOfTheHighlightSpan) {
  const std::vector<std::int16_t> table = tableFor(OrvDraParams::cleared(), 2, 500, 3000);
  // m = R(1450 × 0.25) = 363: turn 2637, top 1537, so the span above the
  // fixed point falls from 1550 towards 1537.
  for (std::int32_t i = 1551; i < 2637; ++i) {
    ASSERT_LE(table[i], 1550) << i;
    ASSERT_GE(table[i], 1537) << i;
    ASSERT_LE(table[i], table[i - 1]) << i;
  }
  // Turn and top both gave up 363, so the shift past the turn is still 2637 - 1537 = 1100, the
  // same as without front lighting.
  for (std::int32_t i = 2637; i < kBins; ++i) ASSERT_EQ(table[i], i - 1100) << i;
}

TEST(KeepMidPtLut, LightingPicksItsCurvesAndUnknownTypesAreNormal) {
  OrvDraParams params = OrvDraParams::cleared();
  // A highlight curve per lighting that lifts the middle of the span by a
  // different amount.
  params.highNormalTTC.y[1] = 0.5f, params.highNormalTTC.slope[0] = 0.5f, params.highNormalTTC.slope[1] = 1.0556f;
  params.highBacklitTTC.y[1] = 0.8f, params.highBacklitTTC.slope[0] = 0.8f;
  const auto normal = tableFor(params, 0, 500, 1800);
  EXPECT_EQ(tableFor(params, 7, 500, 1800), normal);
  EXPECT_EQ(tableFor(params, 0x10000, 500, 1800), normal) << "only the low 16 bits choose";
  const auto backlit = tableFor(params, 1, 500, 1800);
  // Entry 1675 lies half-way through the highlight span 1550..1800.
  EXPECT_EQ(normal[1675], 1550 + 63);
  // At the half-way point the curves give 0.5 × 0.5 = 0.25 and 0.5 × 0.8 = 0.4. Over a span of 250
  // that adds 62.5, rounded up to 63, and 100.
  EXPECT_EQ(backlit[1675], 1550 + 100);
}

TEST(KeepMidPtLut, EntriesStayWithinTheTableForUncheckedSettings) {
  OrvDraParams params = OrvDraParams::cleared();
  // Both fixed points lie past entry 4095, so the highlight and mid-tone loops write nothing. The
  // shadow walk starts at 4999 and fills the table once it comes down into it.
  params.lowFixedPoint = 5000, params.highFixedPoint = 6000, params.paperMax = 7000;
  std::vector<std::int16_t> table(kBins + 8, -7);
  keepMidPtLut(params, 0, -1, 30000, table.data(), kBins);
  for (std::int32_t i = kBins; i < kBins + 8; ++i) EXPECT_EQ(table[i], -7) << "written past the table at " << i;
  for (std::int32_t i = 0; i < kBins; ++i) {
    ASSERT_GE(table[i], 0) << i;
    ASSERT_LE(table[i], 4095) << i;
  }
}

class DraGenerate : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(impl.getError(), orvNoError);
    OrvErrorPtr error;
    // Histograms for luminance and edges are both allocated here, so a test can fill them directly
    // before it calls generate.
    impl.allocateMemory(error, kBins, true, true);
    ASSERT_EQ(error, orvNoError);
  }
  OrvErrorPtr generate(std::int32_t lighting, const std::int16_t *remap) {
    OrvErrorPtr error;
    impl.generateLut(error, lighting, remap);
    return error;
  }
  OrvDraCapabilityImpl impl{OrvDraParams::cleared()};
};

TEST_F(DraGenerate, AllPixelsInOneCoarseBinGiveTheBinBelowAsBothEnds) {
  // Coarse bin 400 (fine bins 1600..1603) holds every pixel.
  for (std::int32_t i = 1600; i < 1604; ++i) impl.results.lumHist[i] = 250, impl.results.edgeHist[i] = 25;
  EXPECT_EQ(generate(0, nullptr), orvNoError);
  const OrvDraResults &r = impl.results;
  EXPECT_EQ(r.nLumPixels, 1000);
  EXPECT_EQ(r.nEdgePixels, 100);
  // The expected ends are fine codes: coarse bin 399 times the factor 4 is 1596, the start of the
  // bin below the filled one.
  EXPECT_EQ(r.lumMin, 399 * 4);
  EXPECT_EQ(r.lumMax, 399 * 4);
  EXPECT_EQ(r.edgeMin, 399 * 4);
  EXPECT_EQ(r.edgeMax, 399 * 4);
  EXPECT_EQ(r.effMin, 1596);
  EXPECT_EQ(r.effMax, 1596);
  EXPECT_EQ(r.lumLargeHist[400], 1000);
  EXPECT_EQ(r.lumCumHist[1023], 1000);
  // The minimum 1596 lies above the fixed point 1550, so the shadows step down by one from there
  // without using their curve, and the highlight span ends where it began.
  for (std::int32_t i = 0; i < kBins; ++i) ASSERT_EQ(r.DraLut[i], i) << i;
}

TEST_F(DraGenerate, MissingEdgeRangeLeavesTheLuminanceRange) {
  delete[] impl.results.edgeLargeHist;
  // The pointer is cleared after the delete so that a later delete[] of it does nothing. With this
  // array gone no edge range can be found, which the results show as -1 at both ends.
  impl.results.edgeLargeHist = nullptr;
  for (std::int32_t i = 0; i < kBins; ++i) impl.results.lumHist[i] = 10;
  EXPECT_EQ(generate(0, nullptr), orvNoError);
  EXPECT_EQ(impl.results.edgeMin, -1);
  EXPECT_EQ(impl.results.edgeMax, -1);
  EXPECT_EQ(impl.results.effMin, impl.results.lumMin);
  EXPECT_EQ(impl.results.effMax, impl.results.lumMax);
}

TEST_F(DraGenerate, RemapMovesCountsAndClampsEntriesOutsideTheTable) {
  std::vector<std::int16_t> remap(kBins);
  for (std::int32_t i = 0; i < kBins; ++i) remap[i] = static_cast<std::int16_t>(i);
  // Code 10 moves to 2000, while -5 and 32000 are clamped to 0 and 4095. The total stays 7 + 3 + 4
  // = 14, so no count is lost on the way.
  remap[10] = 2000;
  remap[20] = -5;
  remap[30] = 32000;
  impl.results.lumHist[10] = 7, impl.results.lumHist[20] = 3, impl.results.lumHist[30] = 4;
  EXPECT_EQ(generate(0, remap.data()), orvNoError);
  EXPECT_EQ(impl.results.lumHist[2000], 7);
  EXPECT_EQ(impl.results.lumHist[0], 3);
  EXPECT_EQ(impl.results.lumHist[4095], 4);
  EXPECT_EQ(impl.results.lumHist[10], 0);
  EXPECT_EQ(impl.results.nLumPixels, 14);
}

TEST(OrvDraCapabilityImpl, InvalidRecordIsTheStatus) {
  OrvDraParams record = OrvDraParams::cleared();
  record.lumWeighting = 0.3f, record.edgeWeighting = 0.6f;
  const OrvDraCapabilityImpl impl(record);
  // The constructor does not throw for a bad record; it keeps the error, so getError has to be
  // asked before the object is used.
  ASSERT_NE(impl.getError(), orvNoError);
  EXPECT_EQ(impl.getError()->getCode(), 105u);
  EXPECT_NE(std::string(impl.getError()->what()).find("Parameter #10 is invalid."), std::string::npos)
      << impl.getError()->what();
}

}  // namespace orv_dra_lut_test
