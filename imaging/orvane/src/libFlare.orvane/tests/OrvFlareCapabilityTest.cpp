// The flare capability: its parameter checks, the scene's file through
// flare.map, the analysis of two neutral planes, the table applied and
// exported, the refusals before an analysis, the debug output under the
// working folder and the print block.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "OrvFlareCapability.h"
#include "OrvFrameTableFixture.h"
#include "OrvLut.h"
#include "OrvTestImage.h"
#include "makeColorMetric.h"
#include "orvFlareMapping.h"
#include "orvInnermostMessage.h"
#include "orvNoError.h"

namespace orv_flare_capability_test {

using orv_frame_table_fixture::Frame;

// A plane (one band, band-interleaved, by default) of a ramp of code values.
struct Plane : OrvTestImage {
  // The ramp runs over the whole sample array, bands included, so a plane of three bands holds one
  // rising sequence and not three equal ones.
  Plane(std::int32_t width, std::int32_t height, int low, int high, std::int32_t bands = 1,
        OrvImageLayout layout = ORV_BAND_INTERLEAVED)
      : OrvTestImage(width, height, bands, 0, layout) {
    // The integer division truncates and i stops one short of the size, so the first sample is
    // exactly low and high itself is not reached. An 8 x 8 plane from 1000 to 2000 ends at 1000 +
    // 1000 * 63 / 64 = 1984.
    for (std::size_t i = 0; i < samples.size(); ++i)
      samples[i] = static_cast<orvPixel_t>(low + (high - low) * static_cast<int>(i) / static_cast<int>(samples.size()));
  }
};

// Gives each test two parameter files and a map that chooses between them by product code, so a
// test picks its file through the Frame it builds.
class OrvFlareCapabilityTest : public orv_frame_table_fixture::OrvFrameTableFixture {
 protected:
  void SetUp() override {
    OrvFrameTableFixture::SetUp();
    write("flare", "flare-default.dpi", "key = flare-default\ncolor_metric = RPD12\n");
    write("flare", "flare-nometric.dpi", "key = flare-nometric\nflare_factor = 0.25\n");
    // Product code 9 leads to the file without a metric; any other code falls through to
    // flare-default. Frame{} takes the second way, Frame{std::nullopt, 9, std::nullopt} the first.
    write("flare", "flare.map", "key = flare.map\nmapping\nproductCode i16\n9 flare-nometric\nany flare-default\n");
  }
  DroskSmartPtr<OrvFlareCapability> acquired(const OrvScenePtr &scene) {
    DroskSmartPtr<OrvFlareCapability> flare;
    // A failure is recorded with EXPECT because the ASSERT macros return without a value and can't
    // be used in a function that returns the pointer.
    const OrvErrorPtr error = OrvFlareCapability::acquire(scene, "flare", flare);
    EXPECT_TRUE(error == orvNoError) << orvInnermostMessage(error);
    return flare;
  }
};

}  // namespace orv_flare_capability_test

using namespace orv_flare_capability_test;

// Both ends of each range are accepted. When several values are out of range only the first is
// reported, in the order factor, balance correction, limit: {2.0, 2.0, -1.0} names the factor,
// {0.5, -1.0, -1.0} the correction.
TEST(OrvFlareCapabilityChecks, BoundsAndOrder) {
  struct Case {
    double factor, correction, limit;
    // Null marks a case that must be accepted.
    const char *message;
  };
  const Case cases[] = {
      {0.0, 0.0, 0.0, nullptr},
      {1.0, 1.0, 100.0, nullptr},
      {-0.01, 0.5, 3.5, "0.0 <= m_flareFactor <= 1.0"},
      {1.01, 0.5, 3.5, "0.0 <= m_flareFactor <= 1.0"},
      {0.5, 1.5, 3.5, "0.0 <= m_flareBalanceCorrection <= 1.0"},
      {0.5, 0.5, 100.5, "0.0 <= m_flareLimit <= 100.0"},
      {2.0, 2.0, -1.0, "0.0 <= m_flareFactor <= 1.0"},
      {0.5, -1.0, -1.0, "0.0 <= m_flareBalanceCorrection <= 1.0"},
  };
  for (const Case &c : cases) {
    FlareParameters params;
    params.m_flareFactor = c.factor;
    params.m_flareBalanceCorrection = c.correction;
    params.m_flareLimit = c.limit;
    const OrvErrorPtr error = OrvFlareCapabilityImpl::checkParameters(params);
    if (c.message == nullptr) {
      EXPECT_TRUE(error == orvNoError) << c.factor << " " << c.correction << " " << c.limit;
    } else {
      EXPECT_EQ(orvInnermostMessage(error), c.message);
      EXPECT_EQ(error->getCode(), 105u);
    }
  }
  FlareParameters bad;
  bad.m_flareLimit = 101.0;
  // The constructor runs the same check on parameters handed to it and keeps the refusal for
  // getError, since it can't return one. A null scene is enough to get that far.
  OrvFlareCapability refused(OrvScenePtr(), "flare", &bad);
  EXPECT_EQ(orvInnermostMessage(refused.getError()), "0.0 <= m_flareLimit <= 100.0");
}

TEST_F(OrvFlareCapabilityTest, NothingToApplyOrExportBeforeAnAnalysis) {
  ASSERT_TRUE(OrvFlareCapability::initialize() == orvNoError);
  DroskSmartPtr<OrvFlareCapability> flare = acquired(frameOf(Frame{}));
  // The pack starts out non-null so that the test can see exportPack reset it on failure; a caller
  // is not left holding the old pack.
  OrvCapabilityParameterPackPtr pack(new OrvCapabilityParameterPack("old"));
  const OrvErrorPtr error = flare->exportPack(pack);
  EXPECT_EQ(orvInnermostMessage(error), "Flare LUT is empty; analysis either did not run or it failed.");
  EXPECT_EQ(error->getCode(), 1u);
  EXPECT_TRUE(pack.isNull());
  Plane image(4, 4, 100, 200, 3);
  EXPECT_EQ(orvInnermostMessage(flare->apply(image.record)), "Flare LUT is empty; analysis either did not run or it failed.");
  // The table is just as empty for this image, yet the message is about the bands: apply looks at
  // the band count before it looks at the table.
  Plane one(4, 4, 100, 200);
  EXPECT_EQ(orvInnermostMessage(flare->apply(one.record)), "Image must have 3 bands.");
}

// Each bad plane is paired with a good one, so the message shows which of the two arguments was
// refused.
TEST_F(OrvFlareCapabilityTest, PlanesMustBeSingleBandPlanes) {
  ASSERT_TRUE(OrvFlareCapability::initialize() == orvNoError);
  const OrvScenePtr scene = frameOf(Frame{});
  DroskSmartPtr<OrvFlareCapability> flare = acquired(scene);
  Plane good(8, 8, 1000, 2000);
  // Same size, ramp and single band as the good plane; the layout alone makes it unacceptable.
  Plane pixel(8, 8, 1000, 2000, 1, ORV_PIXEL_INTERLEAVED);
  Plane three(8, 8, 1000, 2000, 3);
  EXPECT_EQ(orvInnermostMessage(flare->analyze(scene, &pixel.record, &good.record, 0, 0)),
            "Neutral block averaged plane is not valid");
  EXPECT_EQ(orvInnermostMessage(flare->analyze(scene, &good.record, &three.record, 0, 0)),
            "Neutral subsampled plane is not valid");
  EXPECT_FALSE(flare->isAnalysisComplete);
}

// Acquiring succeeds even though the file has no metric. The gap shows up only in analyze, which
// wraps the estimator's own message in its error.
TEST_F(OrvFlareCapabilityTest, AFileWithoutMetricFailsTheAnalysis) {
  ASSERT_TRUE(OrvFlareCapability::initialize() == orvNoError);
  // Product code 9 selects flare-nometric through the fixture's map.
  const OrvScenePtr scene = frameOf(Frame{std::nullopt, 9, std::nullopt});
  DroskSmartPtr<OrvFlareCapability> flare = acquired(scene);
  Plane plane(8, 8, 1000, 2000);
  const OrvErrorPtr error = flare->analyze(scene, &plane.record, &plane.record, 0, 0);
  EXPECT_EQ(orvInnermostMessage(error),
            "Flare::calculateFlareLevel() error 'Flare::calculateFlareLevel -- Color metric object is NULL'");
  EXPECT_EQ(error->getCode(), 1u);
  FlareParameters params;
  flare->getParams(params);
  // The built-in factor is 0.5, so 0.25 can only have come from the file: its parameters are in
  // place although the analysis failed.
  EXPECT_EQ(params.m_flareFactor, 0.25);  // the file replaced the record
}

TEST_F(OrvFlareCapabilityTest, AnalysisAppliesAndExportsTheTable) {
  ASSERT_TRUE(OrvFlareCapability::initialize() == orvNoError);
  const OrvScenePtr scene = frameOf(Frame{});
  DroskSmartPtr<OrvFlareCapability> flare = acquired(scene);
  // The sampled plane reaches further down than the averaged one, 700 against 800, which gives the
  // estimator a dark end to measure.
  Plane average(16, 16, 800, 2600), sampled(16, 16, 700, 2700);
  ASSERT_TRUE(flare->analyze(scene, &average.record, &sampled.record, 0, 0) == orvNoError);
  EXPECT_TRUE(flare->isAnalysisComplete);
  FlareResults results;
  flare->getResults(results);
  EXPECT_LT(results.m_flarePercent, 0.0);
  // Flare is reported as a negative percentage, so the default limit of 3.5 is a lower bound here.
  EXPECT_GE(results.m_flarePercent, -3.5);
  ASSERT_EQ(results.m_flareLut.getSize(), 4096);
  const IemTLUTData<float> &lut = *results.m_flareLut.getTable();
  // Flare removal lowers the dark end of the table.
  EXPECT_LT(lut.at(800), 800.0f);

  OrvCapabilityParameterPackPtr pack;
  ASSERT_TRUE(flare->exportPack(pack) == orvNoError);
  EXPECT_EQ(pack->getName(), "flare");
  OrvOperandPtr operand;
  ASSERT_TRUE(pack->getNthOperand(0, operand) == orvNoError);
  EXPECT_EQ(operand->getName(), "flare");
  EXPECT_EQ(operand->getType(), 806);
  // The cast is unchecked and relies on the operand really being a table of 16-bit integers, hence
  // the type test before it.
  auto &table = static_cast<OrvLut<std::int16_t> &>(*operand);
  ASSERT_EQ(table.rows, 4096);

  Plane image(4, 2, 500, 3000, 3);
  // apply overwrites the image in place, so the input has to be copied first to serve as index
  // into the table.
  const std::vector<orvPixel_t> before = image.samples;
  ASSERT_TRUE(flare->apply(image.record) == orvNoError);
  // One table serves all three bands, and the float entry is cut to a pixel value, not rounded: an
  // entry of 812.9 would give 812.
  for (std::size_t i = 0; i < before.size(); ++i)
    EXPECT_EQ(image.samples[i], static_cast<orvPixel_t>(lut.at(before[i]))) << i;
}

TEST_F(OrvFlareCapabilityTest, DebugOutputStaysUnderTheWorkingFolder) {
  ASSERT_TRUE(OrvFlareCapability::initialize() == orvNoError);
  // The working folder belongs to the whole process, so it is remembered here and put back at the
  // end for the tests that follow.
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::create_directory(dir / "work");
  std::filesystem::current_path(dir / "work");
  // The first key is a plain folder name. The second, taken from the working folder, would lead to
  // its sibling dir / "outside"; the analysis must still succeed, but without creating that
  // folder.
  for (const char *key : {"flare-default", "..\\outside"}) {
    OrvFlareDpi file;
    file.params.m_key = key;
    file.params.setMetric(makeColorMetric("RPD12"));
    file.setKey(key);
    file.setFlag(true);
    OrvCacheToken token = OrvInvalidToken;
    // The record is cached under the key that the map's any line yields, so the capability picks
    // up this one, whatever key the record itself carries.
    ASSERT_TRUE(cache->putByKey(token, "flare-default", file) == orvNoError);
    const OrvScenePtr scene = frameOf(Frame{});
    DroskSmartPtr<OrvFlareCapability> flare = acquired(scene);
    Plane plane(8, 8, 1000, 2000);
    EXPECT_TRUE(flare->analyze(scene, &plane.record, &plane.record, 0, 0) == orvNoError) << key;
  }
  // Debug files go to key, then order, then a file name that starts with the scene and the
  // capability's name.
  const std::filesystem::path folder = dir / "work" / "flare-default" / "order001";
  EXPECT_TRUE(std::filesystem::exists(folder / "scene001-flare-WarningMessage.txt"));
  EXPECT_TRUE(std::filesystem::exists(folder / "scene001-flare-averageHistogram.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir / "outside"));
  std::filesystem::current_path(previous);
}

TEST(OrvFlareCapabilityPrint, BlockWithItsGluedFirstLine) {
  // With null parameters the block shows the built-in defaults, and without an analysis the
  // results are zero and the table unset.
  OrvFlareCapability flare(OrvScenePtr(), "flare", nullptr);
  std::ostringstream out;
  flare.print(out);
  EXPECT_EQ(out.str(),
            "#Begin OrvFlareCapabilityVersion = 04.01\n"
            "#FlareParameters:\n\tKEY = flare-default\n\tVERSION = 03-28-2003\n\tFLARE_FACTOR = 0.5\n"
            "\tFLARE_LIMIT = 3.5\n\tBALANCE_CORRECTION = 1\n\tBLACK_PRESERVATION = 0\n\tCOLOR_METRIC = NULL\n"
            "#FlareResults:\n\tFLARE_PERCENT = 0\n\tMIN_CODE_VALUE = 0\n\tFLARE_EXPOSURE_VALUE = 0\n"
            "\tMEAN_EXPOSURE_VALUE = 0\n\tMEAN_CODE_VALUE = 0\n\tFLARE_LUT is not set.\n"
            "#End OrvFlareCapability\n");
}

// Runs the analysis on the parameter files that are delivered with the product instead of the
// fixture's own.
TEST_F(OrvFlareCapabilityTest, TheShippedFolder) {
  const std::filesystem::path folder = dir / "install" / "dataPathItems" / "flare";
  // The fixture's files have to go first: std::filesystem::copy with default options reports an
  // error for a file that already exists. The exchange also has to precede initialize.
  std::filesystem::remove_all(folder);
  std::filesystem::copy(KORVEL_SHIPPED_FLARE_FOLDER, folder);
  const OrvErrorPtr installed = OrvFlareCapability::initialize();
  ASSERT_TRUE(installed == orvNoError) << orvInnermostMessage(installed);
  const OrvScenePtr scene = frameOf(Frame{std::nullopt, 9, std::nullopt});
  DroskSmartPtr<OrvFlareCapability> flare = acquired(scene);
  Plane average(16, 16, 800, 2600);
  ASSERT_TRUE(flare->analyze(scene, &average.record, &average.record, 0, 0) == orvNoError);
  FlareParameters params;
  flare->getParams(params);
  // Product code 9, which the fixture's map sends to a file without metric, ends at flare-default
  // with the shipped map.
  EXPECT_EQ(params.m_key, "flare-default");
  EXPECT_EQ(params.m_colorMetric->name(), "RPD12");
}
