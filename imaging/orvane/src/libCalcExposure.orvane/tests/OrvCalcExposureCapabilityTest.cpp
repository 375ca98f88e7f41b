// The exposure capability: the table by source type with its fallbacks,
// the bins of the neutral average, the row of the metric, the facade's
// installation, getters, flag and print.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>
#include <sstream>
#include <string>

#include "OrvCalcExposureCapability.h"
#include "OrvSceneOfOrderFixture.h"
#include "orvTagScript.h"
#include "orvNoError.h"

namespace orv_calc_exposure_capability_test {

// A file whose row r, column k holds 100 * (r + 1) + k + base.
std::string tableText(int base) {
  std::string text;
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 13; ++column) text += std::to_string(100 * (row + 1) + column + base) + " ";
    text += "\n";
  }
  return text;
}

class OrvCalcExposureTest : public orv_testing::OrvSceneOfOrderFixture {
 protected:
  OrvCalcExposureTest() : OrvSceneOfOrderFixture("exposure") {}
  void setWord(const char *name, std::int32_t value) {
    OrvSceneContextPtr context;
    ASSERT_TRUE(frame->getSceneContext(context) == orvNoError);
    context->insert(name, 4, &value, true);
  }
  // A flat three-band picture of `level`.
  OrvImageData flat(std::int16_t level) {
    samples.assign(8 * 8 * 3, level);
    OrvImageData image;
    image.layout = ORV_PIXEL_INTERLEAVED;
    image.packing = ORV_SINGLE_16;
    image.width = image.height = 8;
    image.nBands = 3;
    image.bitsPerPixel = 12;
    image.image = samples.data();
    return image;
  }
  std::vector<std::int16_t> samples;
};

TEST_F(OrvCalcExposureTest, TheTableFollowsTheSourceTypeWithItsFallbacks) {
  install("orvane-exposure-colorPositive.dpi", tableText(1000));
  install("orvane-exposure-default.dpi", tableText(0));
  ASSERT_TRUE(OrvCalcExposureCapability::initialize() == orvNoError);
  const struct {
    std::int32_t sourceType;
    float first;
  } cases[] = {{4, 1100}, {3, 1100}, {9, 100}, {0, 100}, {5, 100}};
  for (const auto &c : cases) {
    setWord("sourceType", c.sourceType);
    const OrvCalcExposureCapabilityImpl impl(frame);
    ASSERT_TRUE(impl.getError() == orvNoError);
    EXPECT_FLOAT_EQ(impl.table[0], c.first) << c.sourceType;
  }
}

TEST_F(OrvCalcExposureTest, WithoutAnyTableTheLevelsAreZero) {
  setWord("sourceType", 4);
  OrvCalcExposureCapabilityImpl zeros(frame);
  EXPECT_TRUE(zeros.getError() == orvNoError);
  setWord("metric", 1);
  ASSERT_TRUE(zeros.Analyze(frame, flat(2000)) == orvNoError);
  EXPECT_FLOAT_EQ(zeros.exposureLevel, 0.0f);
}

TEST_F(OrvCalcExposureTest, TheLevelComesFromTheBinAndTheMetricsRow) {
  install("orvane-exposure-default.dpi", tableText(0));
  ASSERT_TRUE(OrvCalcExposureCapability::initialize() == orvNoError);
  setWord("sourceType", 1);
  OrvCalcExposureCapabilityImpl impl(frame);
  const struct {
    std::int16_t level;
    std::int32_t metric;
    float exposure;
  } cases[] = {{400, 0, 100}, {401, 1, 101}, {3150, 2, 111}, {3151, 0, 112}, {0, 3, 200}, {650, 3, 201}};
  for (const auto &c : cases) {
    setWord("metric", c.metric);
    ASSERT_TRUE(impl.Analyze(frame, flat(c.level)) == orvNoError);
    EXPECT_EQ(impl.neutralAvg, c.level);
    EXPECT_FLOAT_EQ(impl.exposureLevel, c.exposure) << c.level << " " << c.metric;
  }
}

TEST_F(OrvCalcExposureTest, AnalysisNeedsTheMetricAndKeepsTheLevelWithout) {
  ASSERT_TRUE(OrvCalcExposureCapability::initialize() == orvNoError);
  setWord("sourceType", 1);
  OrvCalcExposureCapabilityImpl impl(frame);
  impl.exposureLevel = 7;
  const OrvErrorPtr error = impl.Analyze(frame, flat(500));
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 1u);
  EXPECT_EQ(messageOf(error), "Function: OrvCalcExposureCapabilityImpl::Analyze: Could not get image metric.");
  EXPECT_FLOAT_EQ(impl.exposureLevel, 7.0f);
}

TEST_F(OrvCalcExposureTest, ConstructionNeedsTheSourceType) {
  const OrvCalcExposureCapabilityImpl impl(frame);
  ASSERT_FALSE(impl.getError() == orvNoError);
  EXPECT_EQ(messageOf(impl.getError()),
            "Function: OrvCalcexposureCapabilityImpl::OrvCalcExposureCapabilityImpl: Can't find 'sourceType' in scene "
            "context.");
  OrvCalcExposureCapabilityPtr facade;
  EXPECT_FALSE(OrvCalcExposureCapability::acquire(frame, "exposure", facade) == orvNoError);
  EXPECT_TRUE(facade.isNull());
}

TEST_F(OrvCalcExposureTest, TheFacadeAnalysesPrintsAndExportsNothing) {
  install("orvane-exposure-default.dpi", tableText(0));
  ASSERT_TRUE(OrvCalcExposureCapability::initialize() == orvNoError);
  setWord("sourceType", 5);
  OrvCalcExposureCapabilityPtr facade;
  ASSERT_TRUE(OrvCalcExposureCapability::acquire(frame, "exposure", facade) == orvNoError);
  std::ostringstream before;
  facade->print(before);
  EXPECT_EQ(before.str(),
            "#Begin OrvCalcExposureCapability Version = 01.01\n  exposureLevel = 0\n  neutralAvg = 0\n\n"
            "#End OrvCalcExposureCapability\n");
  EXPECT_FALSE(facade->analyze(frame, flat(900)) == orvNoError);
  EXPECT_FALSE(facade->isAnalysisComplete);
  setWord("metric", 3);
  ASSERT_TRUE(facade->analyze(frame, flat(900)) == orvNoError);
  EXPECT_TRUE(facade->isAnalysisComplete);
  float level = 0;
  ASSERT_TRUE(facade->getExposureLevel(level) == orvNoError);
  EXPECT_FLOAT_EQ(level, 202.0f);
  unsigned char record[108];
  ASSERT_TRUE(facade->getExposureRecord(record) == orvNoError);
  std::int32_t neutral = 0;
  float last = 0;
  std::memcpy(&neutral, record, 4);
  std::memcpy(&last, record + 104, 4);
  EXPECT_EQ(neutral, 900);
  EXPECT_FLOAT_EQ(last, 212.0f);
  OrvCapabilityParameterPackPtr pack;
  EXPECT_TRUE(facade->exportPack(pack) == orvNoError);
  EXPECT_TRUE(pack.isNull());
  OrvImageData empty;
  EXPECT_FALSE(facade->analyze(frame, empty) == orvNoError);
}

TEST_F(OrvCalcExposureTest, TheTagFormCarriesTheAnalysisAndTheFacadesFlags) {
  install("orvane-exposure-default.dpi", tableText(0));
  ASSERT_TRUE(OrvCalcExposureCapability::initialize() == orvNoError);
  setWord("sourceType", 5);
  setWord("metric", 3);
  OrvCalcExposureCapability analysed(frame, "exposure");
  ASSERT_TRUE(analysed.analyze(frame, flat(900)) == orvNoError);
  analysed.isExportEnabled = false;
  std::int32_t size = 0;
  unsigned char *block = nullptr;
  ASSERT_EQ(analysed.body()->packToBytes(size, block), 0);

  OrvCalcExposureCapability other(frame, "exposure");
  std::fill(std::begin(other.body()->table), std::end(other.body()->table), -1.0f);
  ASSERT_EQ(other.body()->unpackFromBytes(block, size), 0);
  delete[] block;
  const OrvCalcExposureCapabilityImpl &read = *other.body();
  EXPECT_EQ(read.neutralAvg, 900);
  EXPECT_FLOAT_EQ(read.exposureLevel, 202.0f);
  for (int k = 0; k < OrvCalcExposureDPI::kValues; ++k)
    EXPECT_FLOAT_EQ(read.table[k], analysed.body()->table[k]) << k;
  EXPECT_TRUE(other.isAnalysisComplete);
  EXPECT_FALSE(other.isExportEnabled);
  EXPECT_TRUE(other.isAnalysisEnabled);
}

TEST_F(OrvCalcExposureTest, ATagGroupOfOtherFieldsIsRefused) {
  setWord("sourceType", 5);
  const std::vector<float> table(26, 3.0f), longer(27, 3.0f);
  const struct {
    const char *name;
    std::vector<OrvTagScript::Step> steps;
    std::int32_t result;
  } cases[] = {
      {"the fields alone", {OrvTagScript::i32(101, 7), OrvTagScript::array(102, table, 8), OrvTagScript::f32(103, 4)}, 0},
      {"an unknown tag", {OrvTagScript::i32(101, 7), OrvTagScript::i32(104, 1)}, -1},
      {"a table too long", {OrvTagScript::array(102, longer, 8)}, -1},
      {"a table too short", {OrvTagScript::array(102, std::vector<float>(25, 3.0f), 8)}, -1},
  };
  for (const auto &c : cases) {
    OrvCalcExposureCapabilityImpl impl(frame);
    std::vector<unsigned char> bytes = OrvTagScript(1204, c.steps).bytes();
    EXPECT_EQ(impl.unpackFromBytes(bytes.data(), static_cast<std::int32_t>(bytes.size())), c.result) << c.name;
    if (c.result == 0) {
      EXPECT_EQ(impl.neutralAvg, 7);
      EXPECT_FLOAT_EQ(impl.table[25], 3.0f);
      EXPECT_FLOAT_EQ(impl.exposureLevel, 4.0f);
    }
  }
}

TEST_F(OrvCalcExposureTest, OneDefaultFileInstallsOneKey) {
  install("orvane-exposure-default.dpi", tableText(0));
  install("exposure-notes.txt", "not a table");
  ASSERT_TRUE(OrvCalcExposureCapability::initialize() == orvNoError);
  OrvCacheToken token = OrvInvalidToken;
  ASSERT_TRUE(cache->lookup(token, "exposure-default") == orvNoError);
  EXPECT_NE(token, OrvInvalidToken);
  orvInstallFolder().clear();
  const OrvErrorPtr error = OrvCalcExposureCapability::initialize();
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(messageOf(error), "Function: OrvCalcExposureCapabilty::initialize: Can't find install directory!");
}

}  // namespace orv_calc_exposure_capability_test
