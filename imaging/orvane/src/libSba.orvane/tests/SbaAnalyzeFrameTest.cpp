// The frame statistics: which sets each pass writes, the class map,
// histograms, centres, strips and the dark excess.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "SbaAnalyzeFrame.h"
#include "SbaFrameFixture.h"

namespace sba_analyze_frame_test {

using namespace sba_testing;

constexpr std::int32_t kSentinel = 0x7B7B7B7B;

struct Analysis {
  std::vector<std::int16_t> planes;
  std::int32_t aim[6] = {1000, 1000, 1000, 0, 0, 0};
  SbaStatsRequest request = fullRequest();
  SbaPcodeParams params = defaultParams();
  SbaFrameStats stats;
  std::int32_t orientation = 0, scene = 0;

  explicit Analysis(std::vector<std::int16_t> p) : planes(std::move(p)) {
    std::memset(&stats, 0x7B, sizeof stats);
    std::memset(stats.bytes + kSbaClassMapByte, 0, 864);
    aim[3] = SbaAxes::n(1000, 1000, 1000);
  }
  std::int32_t run(std::int32_t pass, const SbaFOSResults *fos = nullptr, std::int32_t selector = 8) {
    return SbaAnalyzeFrame(planes.data(), aim, orientation, scene, pass, selector, &request, &params, fos, &stats);
  }
  const std::int32_t *set(std::int32_t s) const { return stats.slots + 15 + 34 * s; }
  bool setUntouched(std::int32_t s) const {
    for (std::int32_t i = 0; i < 34; ++i)
      if (set(s)[i] != kSentinel) return false;
    return true;
  }
};

TEST(SbaAnalyzeFrame, FirstPassWritesOnlyItsSets) {
  Analysis a(sceneFrame(1000));
  a.request = SbaStatsRequest{{0x38, 0, 0, 0, 0, 0, 0, 0x3F}};
  ASSERT_EQ(a.run(1), 0);
  for (std::int32_t s : {1, 5, 13, 15, 17}) EXPECT_TRUE(a.setUntouched(s)) << "set " << s;
  EXPECT_FALSE(a.setUntouched(0));
  EXPECT_FALSE(a.setUntouched(14));
  EXPECT_FALSE(a.setUntouched(16));
  EXPECT_EQ(a.stats.slots[628], kSentinel);
  EXPECT_EQ(a.stats.slots[734], kSentinel);
  EXPECT_EQ(a.stats.slots[627], a.stats.shorts[3]);
  EXPECT_GT(a.stats.slots[627], 10) << "the checkered block is textured";
  EXPECT_EQ(a.stats.bytes[kSbaClassMapByte + 8 * 36 + 14], 1);
  EXPECT_EQ(a.stats.bytes[kSbaClassMapByte + 20 * 36 + 30], 0);
  EXPECT_EQ(a.set(0)[0], 0) << "R is not requested in set 0: no sum, mean 0";
  EXPECT_EQ(a.set(0)[6], 10000);
}

TEST(SbaAnalyzeFrame, WithoutTextureTheTexturedSetsAreSetZero) {
  Analysis a(sceneFrame(1000, 12, 11));
  ASSERT_EQ(a.run(0), 0);
  EXPECT_EQ(a.stats.slots[627], 0);
  for (std::int32_t i = 0; i < 34; ++i) {
    EXPECT_EQ(a.set(14)[i], a.set(0)[i]) << i;
    EXPECT_EQ(a.set(15)[i], a.set(0)[i]) << i;
    EXPECT_EQ(a.set(16)[i], a.set(5)[i]) << i;
  }
  EXPECT_EQ(a.stats.slots[734], a.set(0)[3]) << "subject density is the mean N";
  EXPECT_EQ(a.stats.slots[652], -1325) << "percentiles of an empty H14";
}

TEST(SbaAnalyzeFrame, TextureOutsideTheCentreGivesCentreSetsOfTheCentre) {
  // A textured block in columns 1 … 6 (its neighbours to column 7): outside
  // the centre, which begins at column 9.
  Analysis a(sceneFrame(1000, 1, 6));
  ASSERT_EQ(a.run(0), 0);
  ASSERT_GT(a.stats.slots[627], a.params.value[kSbaMinTextured]);
  EXPECT_EQ(a.stats.slots[628], 0);
  for (std::int32_t i = 0; i < 34; ++i) EXPECT_EQ(a.set(17)[i], a.set(5)[i]) << i;
  EXPECT_NE(a.set(14)[3], a.set(0)[3]);
}

TEST(SbaAnalyzeFrame, DarkAllowanceOfNoneIsAFullExcess) {
  Analysis a(sceneFrame(1000));
  a.params.value[kSbaDarkAllowance2] = 0;
  SbaFOSResults fos{};
  ASSERT_EQ(a.run(2, &fos), 0);
  EXPECT_EQ(a.stats.shorts[12], 1000);
}

TEST(SbaAnalyzeFrame, DarkCellsAboveTheAllowance) {
  // Film minimum high enough that every cell is dark.
  Analysis a(sceneFrame(1000));
  SbaFOSResults fos{};
  fos.fosDmin[0] = fos.fosDmin[1] = fos.fosDmin[2] = 1500;
  ASSERT_EQ(a.run(0, &fos), 0);
  EXPECT_EQ(a.stats.shorts[11], 864);
  EXPECT_EQ(a.stats.shorts[12], SbaAxes::roundedDivide((864 - 518) * 1000, 345));
}

TEST(SbaAnalyzeFrame, ACentreWithoutABinOfTwoSamplesFails) {
  // Red a bin width apart in every cell: each of H1's bins holds one sample.
  Analysis a(planesOf([](std::int32_t i) { return Rgb{-1000 + 10 * i, 0, 0}; }));
  a.aim[0] = a.aim[1] = a.aim[2] = a.aim[3] = 0;
  a.request = SbaStatsRequest{};
  a.request.word[0] = 0x01;
  a.request.word[8] = 0x01;
  a.request.word[19] = 0x0100;
  EXPECT_EQ(a.run(0), 6301);
  EXPECT_FALSE(a.stats.shorts[3] == static_cast<std::int16_t>(kSentinel)) << "header counts are written";
  EXPECT_TRUE(a.setUntouched(0)) << "no set is written";
}

TEST(SbaAnalyzeFrame, SelectorOutsideTheSetsIsRefused) {
  Analysis a(sceneFrame(1000));
  EXPECT_EQ(a.run(0, nullptr, 3), 6300);
  EXPECT_EQ(a.stats.shorts[3], static_cast<std::int16_t>(kSentinel));
}

TEST(SbaAnalyzeFrame, TurnedFramesSwapTheEdgeStrips) {
  auto frame = planesOf([](std::int32_t i) {
    const std::int32_t column = i % 36;
    return Rgb{column < 3 ? 1100 : column > 32 ? 900 : 1000, 1000, 1000};
  });
  Analysis upright(frame), turned(frame);
  turned.orientation = 6;
  ASSERT_EQ(upright.run(0), 0);
  ASSERT_EQ(turned.run(0), 0);
  EXPECT_EQ(upright.stats.shorts[7], 100);
  EXPECT_EQ(upright.stats.shorts[9], -100);
  EXPECT_EQ(turned.stats.shorts[7], -100);
  EXPECT_EQ(turned.stats.shorts[9], 100);
}

TEST(SbaAnalyzeFrame, HistogramSummariesOfAKnownFrame) {
  // N of every cell is one of two values: half at 300, half at 600 above
  // the aim.
  Analysis a(planesOf([](std::int32_t i) {
    const std::int32_t v = i < 432 ? 1173 : 1346;
    return Rgb{v, v, v};
  }));
  a.request.word[15] = 0x0001;  // H8's percentiles at their bins' lower edges
  ASSERT_EQ(a.run(0), 0);
  const std::int32_t low = SbaAxes::n(1173, 1173, 1173) - a.aim[3], high = SbaAxes::n(1346, 1346, 1346) - a.aim[3];
  const std::int32_t lowBin = (low + 1300) / 25, highBin = (high + 1300) / 25;
  EXPECT_EQ(a.stats.slots[631 + 10], lowBin * 25 - 1300) << "50 % of H8";
  EXPECT_EQ(a.stats.slots[631 + 19], highBin * 25 - 1300) << "95 % of H8";
  EXPECT_EQ(a.stats.slots[725], lowBin * 25 - 1300) << "mode of H8";
  EXPECT_EQ(a.stats.slots[713],
            SbaAxes::roundedDivide(SbaAxes::roundedDivide(1000 * (lowBin + highBin), 2) * 25, 1000) - 1300);
}

// A frame whose darkest 100 cells climb one channel unit a cell from
// `base`, the rest far above: its 5 % point is the 43rd darkest cell's N.
Analysis darkRamp(std::int32_t base, std::uint16_t word15) {
  Analysis a(planesOf([=](std::int32_t i) {
    const std::int32_t v = i < 100 ? base + i : 1700;
    return Rgb{v, v, v};
  }));
  a.request.word[15] = word15;
  return a;
}

TEST(SbaAnalyzeFrame, H8PercentilesAtTheCellsFollowTheFrameSmoothly) {
  // The dark cells move up a channel unit (1.73 N) at a time, as grain may
  // move a frame's dark end: read at the bins' lower edges the 5 % point
  // stands still and then jumps a whole bin; read at the cells it is the
  // 43rd cell's N all the way.
  std::int32_t largestEdgeStep = 0, largestCellStep = 0, previousEdge = 0, previousCell = 0;
  for (std::int32_t base = 700; base <= 740; ++base) {
    Analysis edge = darkRamp(base, 0x0001), cells = darkRamp(base, 0x0003);
    ASSERT_EQ(edge.run(0), 0);
    ASSERT_EQ(cells.run(0), 0);
    const std::int32_t fifth = SbaAxes::n(base + 42, base + 42, base + 42) - edge.aim[3];
    const std::int32_t edgeValue = edge.stats.slots[631 + 9], cellValue = cells.stats.slots[631 + 9];
    EXPECT_EQ(edgeValue, (fifth + 1300) / 25 * 25 - 1300) << "base " << base;
    EXPECT_EQ(cellValue, fifth) << "base " << base;
    if (base > 700) {
      largestEdgeStep = std::max(largestEdgeStep, std::abs(edgeValue - previousEdge));
      largestCellStep = std::max(largestCellStep, std::abs(cellValue - previousCell));
    }
    previousEdge = edgeValue, previousCell = cellValue;
    // Only H8 is read at its cells: H14 (its textured cells) and H0 keep
    // their lower edges.
    EXPECT_EQ(cells.stats.slots[652], edge.stats.slots[652]) << "base " << base;
    EXPECT_EQ(cells.stats.slots[666 + 7], edge.stats.slots[666 + 7]) << "base " << base;
  }
  EXPECT_EQ(largestEdgeStep, 25);
  EXPECT_LE(largestCellStep, 2);
}

TEST(SbaAnalyzeFrame, H8PercentilesAtTheCellsKeepToTheHistogramsRange) {
  // A frame of one density reads that density at every point; beyond the
  // histogram's ends (its first bin starts at -1300, its last at 8675) the
  // points are held there, as the bins hold the cells.
  const struct {
    std::int32_t channel, n;
  } cases[] = {
      {1173, SbaAxes::n(1173, 1173, 1173) - SbaAxes::n(1000, 1000, 1000)},
      {1000, 0},
      {200, -1300},
      {6500, 8675},
  };
  for (const auto &c : cases) {
    Analysis a(planesOf([&](std::int32_t) { return Rgb{c.channel, c.channel, c.channel}; }));
    a.request.word[15] = 0x0003;
    ASSERT_EQ(a.run(0), 0);
    for (std::int32_t i = 0; i < 21; ++i) EXPECT_EQ(a.stats.slots[631 + i], c.n) << c.channel << ", point " << i;
  }
}

}  // namespace sba_analyze_frame_test
