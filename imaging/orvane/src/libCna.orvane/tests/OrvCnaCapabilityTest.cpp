// The CNA facade: installing its parameter files, acquiring it per scene,
// analysing the scene's image, exporting and printing.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>

#include "CnaFrames.h"
#include "OrvCnaCapability.h"
#include "OrvSceneOfOrderFixture.h"
#include "orvNoError.h"

namespace orv_cna_capability_test {

class OrvCnaCapabilityTest : public orv_testing::OrvSceneOfOrderFixture {
 protected:
  OrvCnaCapabilityTest() : OrvSceneOfOrderFixture("cna") {}
  // A failed acquire is recorded but does not end the test, so callers check the pointer before
  // they use it.
  OrvCnaCapabilityPtr acquired() {
    OrvCnaCapabilityPtr capability;
    const OrvErrorPtr error = OrvCnaCapability::acquire(frame, "cna", capability);
    EXPECT_TRUE(error == orvNoError) << messageOf(error);
    return capability;
  }
};

TEST_F(OrvCnaCapabilityTest, TheShippedFileIsInstalledAndAnalysesAFrame) {
  // The file must be in place before initialize() runs. copy_file throws when it cannot copy, so
  // the test cannot carry on with the defaults by mistake.
  std::filesystem::copy_file(std::filesystem::path(KORVEL_ORVANE_PARAMETERS) / "cna" / "orvane-cna-default-default.dpi",
                             dir / "install" / "dataPathItems" / "cna" / "orvane-cna-default-default.dpi");
  testing::internal::CaptureStdout();
  ASSERT_EQ(OrvCnaCapability::initialize(), orvNoError);
  const std::string warnings = testing::internal::GetCapturedStdout();
  EXPECT_EQ(warnings, "") << "the shipped file sets every key";
  const OrvCnaCapabilityPtr capability = acquired();
  ASSERT_TRUE(capability);
  // A second acquire for the same frame and name must return the same object, not an equal one.
  EXPECT_EQ(acquired().get(), capability.get());
  OrvCnaParams record = OrvCnaParams::cleared();
  ASSERT_EQ(capability->getParams(record), orvNoError);
  // The library's defaults but the least pivot share, which the shipped file
  // leaves out for high-key and over-exposed frames, the least share of
  // edges, tuned up for frames without a clear knee, and the tone scale's
  // pivot, target spreads, gains and blur, set for photographs on the
  // working scale.
  OrvCnaParams tuned = OrvCnaParams::cleared();
  // These guards require the defaults to differ from the shipped values. If they were equal, the
  // checks below would pass even when the file's value was not read.
  ASSERT_NE(tuned.minPivotPercentile, 0.0f) << "the shipped share is a tuned one";
  ASSERT_NE(tuned.minLapPixelRatio, 0.3f) << "the shipped edge share is a tuned one";
  ASSERT_NE(tuned.pivot, 1800) << "the shipped pivot is a tuned one";
  tuned.minPivotPercentile = 0.0f;
  tuned.minLapPixelRatio = 0.3f;
  tuned.pivot = 1800;
  tuned.blend = 0.3f;
  tuned.darkMeanSigma = tuned.lightMeanSigma = 285.0f;
  tuned.darkMaxContrastGain = tuned.lightMaxContrastGain = 1.0f;
  // The single checks come before memcmp because they name the field that differs, while memcmp
  // tells only that some byte does.
  EXPECT_EQ(record.minPivotPercentile, 0.0f);
  EXPECT_EQ(record.minLapPixelRatio, 0.3f);
  EXPECT_EQ(record.pivot, 1800);
  // Comparing the whole record also covers the fields not named here, so a new setting in the
  // shipped file has to be repeated in tuned.
  EXPECT_EQ(std::memcmp(&record, &tuned, sizeof record), 0);

  OrvCapabilityParameterPackPtr pack;
  // Exporting has to fail until analyze() has succeeded; the same call is repeated after the
  // analysis and must then fill the pack.
  EXPECT_NE(messageOf(capability->exportPack(pack)).find("CNA analysis has not been performed."), std::string::npos);
  cna_testing::CnaFrame frameData = cna_testing::texturedFrame(96, 64);
  ASSERT_EQ(capability->analyze(frame, frameData.record()), orvNoError);
  EXPECT_TRUE(capability->isAnalysisComplete);
  OrvCnaResults results = OrvCnaResults::fresh();
  ASSERT_EQ(capability->getResults(results), orvNoError);
  ASSERT_NE(results.ToneScaleLut, nullptr);
  EXPECT_NE(results.EdgeHist, nullptr);
  EXPECT_EQ(results.lumImage, nullptr) << "the work arrays go unless the facade keeps data";
  // A separate core run with the same record and image supplies the expected table, so the facade
  // must pass both on without changing the outcome.
  OrvCnaCapabilityImpl check(record);
  OrvErrorPtr error;
  check.allocateMemory(error, 96, 64);
  check.runAnalysis(error, frameData.record());
  for (int i = 0; i < 5000; ++i) ASSERT_EQ(results.ToneScaleLut[i], check.results.ToneScaleLut[i]) << i;

  ASSERT_EQ(capability->exportPack(pack), orvNoError);
  EXPECT_EQ(pack->getName(), "cna");
  ASSERT_EQ(pack->getNumberOfOperands(), 3);
  OrvOperandPtr table;
  ASSERT_EQ(pack->getNthOperand(1, table), orvNoError);
  EXPECT_EQ(table->getName(), "cnaLut");
  std::ostringstream out;
  capability->print(out);
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(out.str().rfind("#Begin OrvCnaCapability Version = 01.06\nOrvCnaDPI:\nOrvCnaParams:\n", 0), 0u);
  // 6144 is 96 * 64: the count covers the whole frame, border included.
  EXPECT_NE(out.str().find("OrvCnaResults:\n  nPixels = 6144\n"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("#End OrvCnaCapability\n"), std::string::npos);
}

TEST_F(OrvCnaCapabilityTest, AFailedAnalysisLeavesNothingAndTheFlagClear) {
  ASSERT_EQ(OrvCnaCapability::initialize(), orvNoError);
  const OrvCnaCapabilityPtr capability = acquired();
  OrvImageData noSamples;
  // The record has a size but is given no samples, so the error must come from the analysis and
  // not from acquiring the capability.
  noSamples.width = 10, noSamples.height = 10;
  const OrvErrorPtr error = capability->analyze(frame, noSamples);
  ASSERT_NE(error, orvNoError);
  EXPECT_FALSE(capability->isAnalysisComplete);
  OrvCnaResults results = OrvCnaResults::fresh();
  capability->getResults(results);
  // A caller who ignores the error must still find no table from the failed run.
  EXPECT_EQ(results.ToneScaleLut, nullptr);
}

}  // namespace orv_cna_capability_test
