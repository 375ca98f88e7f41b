// The DSba facade: installation with its mapping and the common rendering
// files, acquire per scene, the analysed flag, the getters, the dump, and
// the tri-state switch compiled beside it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "DSbaFixture.h"
#include "OrvDSbaCapability.h"
#include "OrvTriageInputs.h"
#include "orvNoError.h"
#include "resolveTriStateSwitch.h"

namespace orv_dsba_capability_test {

using dsba_fixture::dsbaText;
using dsba_fixture::Picture;

class OrvDSbaCapabilityTest : public dsba_fixture::DSbaFixture {};

// Follows one facade through its whole life: acquired, analysed, read, exported, invalidated and
// refused a picture.
TEST_F(OrvDSbaCapabilityTest, AnalysesAndHandsOutTheBalanceAndShifts) {
  installWith(dsbaText(1));
  OrvDSbaCapabilityPtr first, again;
  const OrvErrorPtr acquired = OrvDSbaCapability::acquire(frame, "dsba", first);
  ASSERT_TRUE(acquired == orvNoError) << messageOf(acquired);
  ASSERT_TRUE(OrvDSbaCapability::acquire(frame, "dsba", again) == orvNoError);
  // Acquiring the same name for the same scene again hands back the existing facade, so its
  // analysis is shared by both holders.
  EXPECT_EQ(first.get(), again.get());
  EXPECT_TRUE(first->isAnalysisEnabled && first->isExportEnabled);
  // A new facade may be analysed and exported but has no result yet; the flag turns true after a
  // successful analysis.
  EXPECT_FALSE(first->isAnalysisComplete || first->isDiagnosticsEnabled || first->getCapabilityFlag());
  Picture picture(300, 200, ORV_PIXEL_INTERLEAVED);
  picture.fill([](int, int, int) { return 1995; });
  ASSERT_TRUE(first->analyze(frame, picture.data) == orvNoError);
  EXPECT_TRUE(first->isAnalysisComplete);
  double n = 0, m = 0, i = 0;
  ASSERT_TRUE(first->getBalance(n, m, i) == orvNoError);
  // The raw balance is the picture's level, before preference and constraints.
  EXPECT_DOUBLE_EQ(n, 1995.0);
  // Slopes 0 and offsets 0: the preferred level is the grey point 2000,
  // and so are the constrained level and zero shifts.
  ASSERT_TRUE(first->getConstrainedBalance(n, m, i) == orvNoError);
  EXPECT_DOUBLE_EQ(n, 2000.0);
  // Filled with 9 beforehand, so that the zeros read below must have been written by the call.
  std::int16_t shifts[3] = {9, 9, 9};
  ASSERT_TRUE(first->getShifts(shifts) == orvNoError);
  EXPECT_EQ(shifts[0], 0);
  EXPECT_EQ(shifts[2], 0);
  OrvCapabilityParameterPackPtr pack;
  ASSERT_TRUE(first->exportPack(pack) == orvNoError);
  ASSERT_FALSE(pack.isNull());
  EXPECT_EQ(pack->getName(), "dsba");
  ASSERT_TRUE(first->invalidateAnalysis() == orvNoError);
  EXPECT_FALSE(first->isAnalysisComplete);
  // Ten pixels are fewer than the pax size of 24, so the analysis fails, and the failure must not
  // mark the invalidated facade as complete.
  Picture narrow(10, 10, ORV_PIXEL_INTERLEAVED);
  EXPECT_FALSE(first->analyze(frame, narrow.data) == orvNoError);
  EXPECT_FALSE(first->isAnalysisComplete);
}

TEST_F(OrvDSbaCapabilityTest, AFolderWithoutItsMappingFailsTheInstallation) {
  // The parameter file itself is present, which leaves the absent mapping as the cause of the
  // failure.
  std::filesystem::remove(dir / "install" / "dataPathItems" / "dsba" / "dsba.map");
  install("dsba-default.dpi", dsbaText(1));
  const OrvErrorPtr error = OrvDSbaCapability::initialize();
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 8u);
  EXPECT_EQ(messageOf(error), "Function: OrvDSbaCapability::initialize: Error during OrvDSbaDPI cache initialization!");
  // Installation stops at the failed step, so the common files were not cached. A lookup that
  // finds nothing is no error: it succeeds and leaves the token invalid, which is why both are
  // checked.
  OrvCacheToken token = OrvInvalidToken;
  ASSERT_TRUE(cache->lookup(token, "common-sraData-metric-default.dpi") == orvNoError);
  EXPECT_EQ(token, OrvInvalidToken);
}

TEST_F(OrvDSbaCapabilityTest, InstallationNeedsAnInstallFolder) {
  // SetUp gave the engine a folder; clearing the global puts it back to the state before any was
  // configured.
  orvInstallFolder().clear();
  const OrvErrorPtr error = OrvDSbaCapability::initializeDSbaDPI();
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(messageOf(error), "Function: OrvDSbaCapability::initializeDSbaDPI: Can't find install directory!");
}

// Printing works before any analysis: it shows the untouched balance and also computes the
// constrained one from it.
TEST_F(OrvDSbaCapabilityTest, TheDumpOfAnUnanalysedFacadeClampsTheZeroBalance) {
  installWith(dsbaText(1));
  OrvDSbaCapabilityPtr facade;
  ASSERT_TRUE(OrvDSbaCapability::acquire(frame, "dsba", facade) == orvNoError);
  std::ostringstream dump;
  facade->print(dump);
  const std::string text = dump.str();
  EXPECT_EQ(text.rfind("#Begin OrvDSbaCapability Version = 4.1\nOrvDSbaCapabilityImpl:\n", 0), 0u);
  EXPECT_NE(text.find("  m_neu         = 0\n"), std::string::npos);
  // No analysis has filled the tuning yet: grey point, buttons and
  // constraints are 0, so the clamped level is 0 as well.
  EXPECT_NE(text.find("OrvDSbaCapability's constrained output for:\n  neutral       = 0\n"), std::string::npos);
  EXPECT_NE(text.find("  illuminent    = 0\n\n#End OrvDSbaCapability\n"), std::string::npos);
}

// Settings 0 and 1 ignore the value even when it is known and says the opposite, as the first row
// shows. Both 2 and -1 count as automatic, so they follow a known value and give -1 for an unknown
// one.
TEST(ResolveTriStateSwitchTest, OffOnOrTheKnownValue) {
  const struct {
    std::int16_t setting;
    bool known, value;
    std::int32_t state;
  } cases[] = {{0, true, true, 0},  {1, false, false, 1}, {2, false, true, -1},
               {2, true, false, 0}, {2, true, true, 1},   {-1, false, false, -1}};
  for (const auto &c : cases)
    EXPECT_EQ(resolveTriStateSwitch(c.setting, c.known, c.value), c.state) << c.setting << c.known << c.value;
}

// The flash state has the same three values as the switch's result, with -1 printed as "not set"
// instead of as false.
TEST(OrvTriageInputsTest, PrintsTheFlashStateInWords) {
  OrvTriageInputs inputs;
  inputs.m_bIsPrintable = true;
  // 0.5 and -1.25 have exact binary forms, so their printed text is the same as written here.
  inputs.m_probFlesh = 0.5f;
  inputs.m_exposureLevel = -1.25f;
  inputs.m_fleshAdjust = 3;
  inputs.m_greenEdgeFrequency = 42;
  const struct {
    std::int32_t flash;
    const char *line;
  } cases[] = {
      {0, "    m_flashFire is false\n"}, {1, "    m_flashFire is true\n"}, {-1, "    m_flashFire is not set\n"}};
  for (const auto &c : cases) {
    // The other inputs stay as they are, so the first line alone differs between the cases.
    inputs.m_flashFire = c.flash;
    std::ostringstream text;
    inputs.print(text);
    EXPECT_EQ(text.str(), std::string(c.line) +
                              "    m_bIsPrintable is true\n    m_probFlesh 0.5\n    m_exposureLevel -1.25\n"
                              "    m_fleshAdjust 3\n    m_greenEdgeFrequency 42\n");
  }
}

}  // namespace orv_dsba_capability_test
