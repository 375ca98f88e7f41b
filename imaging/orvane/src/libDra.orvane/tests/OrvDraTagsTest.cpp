// The DRA implementation's tagged form: the record and the table come back
// from a packed block; a damaged block is refused.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "OrvDraCapabilityImpl.h"
#include "orvNoError.h"

namespace orv_dra_tags_test {

TEST(OrvDraTags, RecordAndTableComeBackFromTheBlock) {
  OrvDraParams params = OrvDraParams::cleared();
  params.paperMin = 700, params.binFactor = 8, params.bIsFlash = true, params.flashFraction = 0.5f;
  params.lowFrontlitTTC.nPoints = 4, params.lowFrontlitTTC.x[3] = 10.0f, params.lowFrontlitTTC.y[3] = 9.5f;
  OrvDraCapabilityImpl source(params);
  OrvErrorPtr error;
  source.allocateMemory(error, 4096, true, false);
  for (int i = 1000; i < 3500; ++i) source.results.lumHist[i] = 5;
  source.generateLut(error, 0, nullptr);

  std::int32_t size = 0;
  unsigned char *block = nullptr;
  ASSERT_EQ(source.packToBytes(size, block), 0);
  const std::unique_ptr<unsigned char[]> held(block);
  ASSERT_GT(size, 2 * 4096);

  OrvDraCapabilityImpl copy(OrvDraParams::cleared());
  ASSERT_EQ(copy.unpackFromBytes(block, size), 0);
  EXPECT_EQ(std::memcmp(&copy.params, &source.params, sizeof params), 0);
  ASSERT_NE(copy.results.DraLut, nullptr);
  EXPECT_EQ(copy.results.nSmallBins, 4096);
  EXPECT_EQ(std::memcmp(copy.results.DraLut, source.results.DraLut, 2 * 4096), 0);
  EXPECT_EQ(copy.results.lumHist, nullptr) << "only the table travels";

  // A block cut short is refused.
  OrvDraCapabilityImpl cut(OrvDraParams::cleared());
  EXPECT_EQ(cut.unpackFromBytes(block, size / 2), -1);
}

TEST(OrvDraTags, AnImplementationWithoutTableWritesAnEmptyOne) {
  OrvDraCapabilityImpl source(OrvDraParams::cleared());
  std::int32_t size = 0;
  unsigned char *block = nullptr;
  ASSERT_EQ(source.packToBytes(size, block), 0);
  const std::unique_ptr<unsigned char[]> held(block);
  OrvDraCapabilityImpl copy(OrvDraParams::cleared());
  ASSERT_EQ(copy.unpackFromBytes(block, size), 0);
  EXPECT_EQ(copy.results.DraLut, nullptr);
  EXPECT_EQ(copy.params.maxValue, 4095);
}

}  // namespace orv_dra_tags_test
