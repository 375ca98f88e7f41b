/*
 * Tests the lighting adjustment at two levels. The Statistics tests call computeStatistics
 * directly on small one-band images, where bins, percentiles and biases can be worked out by hand.
 * The fixture tests install a parameter folder, acquire the capability for a scene and go through
 * setLighting, analyze, the results, the exported tables and the dump. The last test loads the
 * shipped parameter files and compares them with the built-in defaults.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "OrvLightingAdjustCapability.h"
#include "OrvLut.h"
#include "OrvSceneOfOrderFixture.h"
#include "orvNoError.h"

namespace orv_lighting_adjust_capability_test {

// An image of `bands` bands in one plane each, every band holding the
// given values (row after row).
struct Image {
  // The values must number width x height, as nothing here checks it. An 8 x 8 image of 3 bands
  // gets 192 samples, band b starting at 64 x b.
  Image(std::int32_t width, std::int32_t height, const std::vector<orvPixel_t> &values, std::int32_t bands = 3)
      : samples(values.size() * static_cast<std::size_t>(bands)) {
    for (std::int32_t b = 0; b < bands; ++b)
      std::copy(values.begin(), values.end(), samples.begin() + static_cast<std::ptrdiff_t>(b * values.size()));
    record.layout = ORV_BAND_INTERLEAVED;
    record.packing = ORV_SINGLE_16;
    record.width = width;
    record.height = height;
    record.nBands = bands;
    record.bitsPerPixel = 12;
    // The record points into samples, so the Image must outlive every use of its record, and a
    // copied Image would still point at the first one's samples.
    record.image = samples.data();
  }
  std::vector<orvPixel_t> samples;
  OrvImageData record;
};

std::vector<orvPixel_t> uniform(std::int32_t count, orvPixel_t value) {
  return std::vector<orvPixel_t>(static_cast<std::size_t>(count), value);
}

// The statistics alone, over a one-band neutral image, with the defaults
// changed by `adjust`.
struct Statistics {
  // No scene is given, so the expected figures rest on the in-class defaults, 400 bins of 25 code
  // values. The impl lives as long as the struct, so a second call to over meets the state the
  // first one left.
  Statistics() : impl(OrvScenePtr()) {}
  OrvErrorPtr over(std::int32_t width, std::int32_t height, const std::vector<orvPixel_t> &values) {
    Image neutral(width, height, values, 1);
    return impl.computeStatistics(neutral.record);
  }
  OrvLightingAdjustCapabilityImpl impl;
};

TEST(OrvLightingAdjustStatistics, CentreRegionAndBins) {
  Statistics stats;
  // Four of the 64 samples are changed below, which leaves 60 at value 100, in bin 4.
  std::vector<orvPixel_t> values(64, 100);
  values[0] = -10;       // bin 0
  values[1] = 20000;     // past 25 x 400: the last bin
  // Index 18 is row 2, column 2, the corner of the 5 x 5 centre, so an off-by-one in the region's
  // start would lose this peak.
  values[2 * 8 + 2] = 900;  // inside the centre (columns and rows 2 to 6)
  // This is larger than the peak inside, so region5NeuMax would be 2000 if row or column 7 were
  // counted.
  values[7 * 8 + 7] = 2000;  // outside it
  ASSERT_EQ(stats.over(8, 8, values), orvNoError);
  const OrvLightingAdjustResults &r = stats.impl.results;
  EXPECT_EQ(r.histogram.total, 64);
  EXPECT_EQ(r.histogram.bins[0], 1);
  EXPECT_EQ(r.histogram.bins[399], 1);
  EXPECT_EQ(r.histogram.bins[4], 60) << "100 / 25";
  EXPECT_EQ(r.region5NeuMax, 900);
  // 25 samples summed, divided by the nominal 16.
  EXPECT_EQ(r.region5NeuAvg, static_cast<std::int16_t>((24 * 100 + 900) / 16));
}

TEST(OrvLightingAdjustStatistics, PercentileTargetsRoundHalfUp) {
  Statistics stats;
  // 16 samples: 0, 25, 50, ... one per bin.
  std::vector<orvPixel_t> values;
  // The values run from 0 to 375 and fill bins 0 to 15 with one sample each, so the running count
  // after bin i is i + 1.
  for (int i = 0; i < 16; ++i) values.push_back(static_cast<orvPixel_t>(i * 25));
  ASSERT_EQ(stats.over(4, 4, values), orvNoError);
  // 10 % of 16 is 1 remainder 60: target 2, reached after two bins.
  EXPECT_EQ(stats.impl.results.cumDen10Pred, 25);
  // At the default 100 percent the target is all 16 samples, reached in bin 15, whose lower edge
  // is 375.
  EXPECT_EQ(stats.impl.results.frameNeuMax, 15 * 25);
  stats.impl.params.cumDenFrameMax = 0;
  ASSERT_EQ(stats.over(4, 4, values), orvNoError);
  EXPECT_EQ(stats.impl.results.frameNeuMax, -25) << "target 0: no bin, edge -S";
}

TEST(OrvLightingAdjustStatistics, EveryAnalysisStartsAfresh) {
  Statistics stats;
  std::vector<orvPixel_t> peak(64, 100);
  // Row 3, column 3 lies in the centre, so the first pass leaves a peak that the second must not
  // inherit.
  peak[3 * 8 + 3] = 3000;
  ASSERT_EQ(stats.over(8, 8, peak), orvNoError);
  EXPECT_EQ(stats.impl.results.region5NeuMax, 3000);
  ASSERT_EQ(stats.over(8, 8, uniform(64, 100)), orvNoError);
  // Counts carried over from the first pass would give 128 here.
  EXPECT_EQ(stats.impl.results.histogram.total, 64);
  EXPECT_EQ(stats.impl.results.region5NeuMax, 100);
  // In a flat image both percentiles fall into the same bin, so the contrast is 0 and each bias
  // comes down to its default offset, 50 and -50.
  EXPECT_EQ(stats.impl.results.contrast, 0);
  EXPECT_EQ(stats.impl.results.biasBL, 50);
  EXPECT_EQ(stats.impl.results.biasFL, -50);
}

TEST(OrvLightingAdjustStatistics, UnusableInputIsRefused) {
  Statistics stats;
  EXPECT_EQ(stats.over(3, 8, uniform(24, 1))->getCode(), 105u);
  EXPECT_EQ(stats.over(8, 3, uniform(24, 1))->getCode(), 105u);
  stats.impl.params.histScale = 0;
  EXPECT_EQ(stats.over(8, 8, uniform(64, 1))->getCode(), 105u);
  // The scale is put back first, so that the next refusal can come from the histogram size alone.
  stats.impl.params.histScale = 25;
  stats.impl.params.histSize = 0;
  EXPECT_EQ(stats.over(8, 8, uniform(64, 1))->getCode(), 105u);
  // The refused calls above must not have made any bins: this is the first analysis to succeed,
  // and its 10 bins set the limit that 11 then exceeds.
  stats.impl.params.histSize = 10;
  ASSERT_EQ(stats.over(8, 8, uniform(64, 1)), orvNoError);
  stats.impl.params.histSize = 11;
  EXPECT_EQ(stats.over(8, 8, uniform(64, 1))->getCode(), 105u) << "more bins than the first analysis made";
}

// Sets up the capability on a test folder named "lighting". A test puts its files in place first,
// then installs the folder, then calls acquired.
class OrvLightingAdjustCapabilityTest : public orv_testing::OrvSceneOfOrderFixture {
 protected:
  OrvLightingAdjustCapabilityTest() : OrvSceneOfOrderFixture("lighting") {}
  // Installs the folder into this test's cache; the facades then find it
  // installed and do not install it again.
  void installFolder() { ASSERT_EQ(OrvLightingAdjustCapability::initialize(), orvNoError); }
  void installTestFiles() {
    // The file sets nothing but the version, so "test" shows that it was read while the numbers
    // stay at their defaults. Its key stays at the default too, which is the key the map's row
    // names.
    install("lighting-default.dpi", "version = test\n");
    install("lighting.map", "key = lighting.map\nmapping\nproductCode i16\nany lightingAdjust-default\n");
    installFolder();
  }
  DroskSmartPtr<OrvLightingAdjustCapability> acquired() {
    DroskSmartPtr<OrvLightingAdjustCapability> capability;
    const OrvErrorPtr error = OrvLightingAdjustCapability::acquire(frame, "lighting", capability);
    // An ASSERT macro returns without a value and cannot be used in a function that returns a
    // pointer. The test goes on after a failure here, so callers should check the pointer before
    // using it.
    EXPECT_EQ(error, orvNoError) << messageOf(error);
    return capability;
  }
};

TEST_F(OrvLightingAdjustCapabilityTest, ShiftsFollowTheLightingType) {
  installTestFiles();
  const auto capability = acquired();
  ASSERT_TRUE(capability);
  OrvLightingAdjustParams params;
  ASSERT_EQ(capability->getParams(params), orvNoError);
  EXPECT_EQ(params.version, "test");
  Image flat(8, 8, uniform(64, 500));
  struct Case {
    std::int16_t type;
    std::int16_t expected;
  };
  // The flat image makes the biases 50 and -50, so a shift of 7 gives 7 for normal, 7 + 50 = 57
  // for backlit and 7 - 50 = -43 for frontlit. The last case also shows that the bias is added to
  // the shift given and not to the previous output, which would give 57 - 50 = 7.
  for (const Case &one : {Case{0, 7}, Case{1, 57}, Case{2, -43}}) {
    ASSERT_EQ(capability->setLighting(7, 7, 7), orvNoError);
    ASSERT_EQ(capability->analyze(frame, flat.record, one.type), orvNoError) << one.type;
    EXPECT_TRUE(capability->isAnalysisComplete);
    std::int16_t red = 0, green = 0, blue = 0;
    ASSERT_EQ(capability->getResults(red, green, blue), orvNoError);
    EXPECT_EQ(red, one.expected) << one.type;
    EXPECT_EQ(blue, one.expected) << one.type;
  }
  // The flag is still true from the last good analysis, so the refused type has to clear it.
  const OrvErrorPtr unknown = capability->analyze(frame, flat.record, 3);
  ASSERT_NE(unknown, orvNoError);
  EXPECT_NE(std::string(unknown->getMessage()).find("lighting value is not 0, 1, or 2."), std::string::npos);
  EXPECT_FALSE(capability->isAnalysisComplete);
  OrvLightingAdjustResults results;
  ASSERT_EQ(capability->getResultsRecord(results), orvNoError);
  EXPECT_EQ(results.histogram.total, 64) << "the statistics ran first";
}

TEST_F(OrvLightingAdjustCapabilityTest, SetLightingKeepsTheFlagForTheSameValues) {
  installTestFiles();
  const auto capability = acquired();
  Image flat(8, 8, uniform(64, 500));
  ASSERT_EQ(capability->analyze(frame, flat.record, 0), orvNoError);
  // The shifts are 0 from the start, so this call changes nothing and the finished analysis stays
  // valid; the 1 below does change a shift.
  ASSERT_EQ(capability->setLighting(0, 0, 0), orvNoError);
  EXPECT_TRUE(capability->isAnalysisComplete);
  ASSERT_EQ(capability->setLighting(1, 0, 0), orvNoError);
  EXPECT_FALSE(capability->isAnalysisComplete);
  // Invalidating clears the record itself and not just the flag: the red shift of 1 set above and
  // the 64 counted samples both read 0 afterwards.
  ASSERT_EQ(capability->invalidateAnalysis(), orvNoError);
  OrvLightingAdjustResults results;
  ASSERT_EQ(capability->getResultsRecord(results), orvNoError);
  EXPECT_EQ(results.inputRedShift, 0);
  EXPECT_EQ(results.histogram.total, 0);
}

TEST_F(OrvLightingAdjustCapabilityTest, ExportedTablesForShifts100AndMinus30) {
  installTestFiles();
  const auto capability = acquired();
  Image flat(8, 8, uniform(64, 500));
  ASSERT_EQ(capability->setLighting(100, -30, 0), orvNoError);
  // Type 0 adds no bias, so the tables show the given shifts unchanged.
  ASSERT_EQ(capability->analyze(frame, flat.record, 0), orvNoError);
  OrvCapabilityParameterPackPtr pack;
  ASSERT_EQ(capability->exportPack(pack), orvNoError);
  ASSERT_TRUE(pack);
  EXPECT_EQ(pack->getName(), "lighting");
  OrvOperandPtr operand;
  ASSERT_EQ(pack->getNthOperand(0, operand), orvNoError);
  // The cast gives null for an operand of another type. The pointer is borrowed from operand,
  // which has to stay alive while the table is read.
  auto *lut = dynamic_cast<OrvLut<short> *>(operand.get());
  ASSERT_NE(lut, nullptr);
  EXPECT_EQ(lut->getType(), 806);
  EXPECT_EQ(lut->getName(), "lighting");
  ASSERT_EQ(lut->rows, 4096);
  ASSERT_EQ(lut->columns, 3);
  const short *red = lut->data.get();
  // The table lies band after band, 4096 entries each, so the next band starts 4096 further on.
  const short *green = red + 4096;
  const short *blue = green + 4096;
  EXPECT_EQ(red[0], 100);
  // Around the cap, 3994 + 100 = 4094 still fits, 3995 + 100 reaches 4095 exactly, and 3996 + 100
  // = 4096 is held at 4095.
  EXPECT_EQ(red[3995], 4095);
  EXPECT_EQ(red[3994], 4094);
  EXPECT_EQ(red[3996], 4095);
  EXPECT_EQ(red[4095], 4095);
  // The cap works at the upper end alone: a negative shift gives negative entries, and the last
  // one is 4095 - 30 = 4065.
  EXPECT_EQ(green[0], -30);
  EXPECT_EQ(green[4095], 4065);
  EXPECT_EQ(blue[1234], 1234);
}

TEST_F(OrvLightingAdjustCapabilityTest, DumpAndRefusals) {
  installTestFiles();
  const auto capability = acquired();
  Image flat(8, 8, uniform(64, 500));
  ASSERT_EQ(capability->analyze(frame, flat.record, 0), orvNoError);
  std::ostringstream text;
  capability->print(text);
  const std::string dump = text.str();
  // rfind with position 0 can match nowhere but at the start, so the dump must begin with this
  // text.
  EXPECT_EQ(dump.rfind("#Begin OrvLightingAdjustCapability Version = 04.10\nOrvLightingAdjustParams:\n", 0), 0u) << dump;
  EXPECT_NE(dump.find("OrvLightingAdjustResults:\n  inputRedShift = 0\n"), std::string::npos);
  // The engine dumps at level 4: every bin, four wide, ten to a line.
  EXPECT_NE(dump.find("  histogram size = 400\n  histogram scale = 25\n  histogram = \n     0    0 "), std::string::npos)
      << dump;
  // All 64 samples of value 500 are in bin 500 / 25 = 20, the first entry of the third line, after
  // two lines of ten zeros.
  EXPECT_NE(dump.find("\n     0    0    0    0    0    0    0    0    0    0 \n     0    0    0    0    0    0    0    0    0    0 \n    64"
                      "    0 "),
            std::string::npos);
  EXPECT_NE(dump.find("#End OrvLightingAdjustCapability\n"), std::string::npos);

  const OrvScenePtr alone(new OrvScene(2, OrvImageData(), OrvSceneContextPtr(new OrvSceneContext())));
  // The constructor does not throw for a scene without an order; the failure is kept in the object
  // and read through getError.
  OrvLightingAdjustCapability orphan(alone);
  ASSERT_NE(orphan.getError(), orvNoError);
  EXPECT_EQ(messageOf(orphan.getError()),
            "Function: OrvLightingAdjustCapabilityImpl::OrvLightingAdjustCapabilityImpl: Scene does not belong to an "
            "order");
  // This empties the shared folder setting itself, so initialize now fails although it succeeded
  // earlier in this test.
  orvInstallFolder().clear();
  EXPECT_EQ(messageOf(OrvLightingAdjustCapability::initialize()),
            "Function: OrvLightingAdjustCapabilty::initialize: Can't find install directory!");
}

}  // namespace orv_lighting_adjust_capability_test

namespace orv_lighting_adjust_capability_test {

TEST_F(OrvLightingAdjustCapabilityTest, TheShippedFolderInstallsTheDefaults) {
  const std::filesystem::path shipped = std::filesystem::path(KORVEL_ORVANE_PARAMETERS) / "lighting";
  const std::filesystem::path folder = dir.path() / "install" / "dataPathItems" / "lighting";
  // copy_file without options throws if the target exists, so the folder must not hold these names
  // yet.
  for (const char *name : {"lighting-default.dpi", "lighting.map"})
    std::filesystem::copy_file(shipped / name, folder / name);
  installFolder();
  const auto capability = acquired();
  OrvLightingAdjustParams params;
  ASSERT_EQ(capability->getParams(params), orvNoError);
  std::ostringstream shippedText, defaultText;
  shippedText << params;
  defaultText << OrvLightingAdjustParams();
  // The printed text takes in key, version, error line and all the numbers at once. A default
  // changed in OrvLightingAdjustParams therefore needs the same change in the shipped file.
  EXPECT_EQ(shippedText.str(), defaultText.str());
}

}  // namespace orv_lighting_adjust_capability_test
