// The noise group: the selector's switches, which reduction is analysed and
// exported, where the noise table comes from, and the missing-capability
// and selector refusals.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "OrvAneOrderCapability.h"
#include "OrvNoiseTableCapability.h"
#include "OrvNraCapability.h"
#include "OrvPnrCapability.h"
#include "OrvSceneOfOrderFixture.h"
#include "OrvShippedToneFolders.h"
#include "noiseMethods.h"
#include "orvInnermostMessage.h"
#include "pathUtils.h"

namespace noise_methods_test {

// Runs the noise functions on a scene whose capabilities the tests register by hand, and reads the
// outcome from the switches and analysis flags of those capabilities. declareNoise sets the
// switches; analyzeNoise and exportNoise then act on them, so a declaration comes first wherever
// the switches matter. Tests that loop over set-ups call TearDown and SetUp themselves, so that a
// capability registered for one case is not found by the next.
class NoiseGroup : public orv_testing::OrvSceneOfOrderFixture {
 protected:
  NoiseGroup() : OrvSceneOfOrderFixture("noiseTable") {}
  void SetUp() override {
    // The base class has to set up first, because frame is used straight after it.
    OrvSceneOfOrderFixture::SetUp();
    OrvSceneContextPtr context;
    frame->getSceneContext(context);
    const std::int32_t sourceType = 1;
    // Context items are stored with their byte size and a read of another size is refused, so the
    // width of this integer matters as much as its value.
    context->insert("sourceType", sizeof sourceType, &sourceType, true);
  }
  // The reductions with parameters of their own, so that they need no
  // parameter files.
  void registerReductions() {
    const OrvPnrParams pnrParams;
    const OrvNraParams nraParams;
    // ASSERT_TRUE needs a function that returns void, and on failure it leaves this helper only,
    // not the test that called it.
    ASSERT_TRUE(frame->registerCapability("pnr", OrvCapabilityPtr(new OrvPnrCapability(frame, "pnr", &pnrParams))) ==
                orvNoError);
    ASSERT_TRUE(frame->registerCapability("nra", OrvCapabilityPtr(new OrvNraCapability(frame, "nra", &nraParams))) ==
                orvNoError);
  }
  OrvCapability &capability(const std::string &name) {
    OrvCapabilityPtr found;
    frame->findCapability(name, found);
    EXPECT_TRUE(found) << name;
    // The local pointer ends with this call, so the reference is good only as long as the frame
    // holds the capability. Don't keep one across TearDown.
    return *found;
  }
  // analysis and export switches of one capability, as two letters.
  std::string switches(const std::string &name) {
    const OrvCapability &c = capability(name);
    // "AE" is both on, "A-" is analysis without export, "--" is neither.
    return std::string(c.isAnalysisEnabled ? "A" : "-") + (c.isExportEnabled ? "E" : "-");
  }
};

}  // namespace noise_methods_test

using noise_methods_test::NoiseGroup;

TEST_F(NoiseGroup, SelectorSwitchesOneReduction) {
  registerReductions();
  struct Case {
    std::int32_t selector;
    const char *pnr, *nra;
  };
  // All four cases run on one scene, so each starts from the switches the last one left. Selector
  // 2 comes again after 3 to show that a reduction is switched back on and its rival off, not
  // merely left alone.
  for (const Case c : {Case{1, "--", "--"}, Case{2, "--", "AE"}, Case{3, "AE", "--"}, Case{2, "--", "AE"}}) {
    SCOPED_TRACE(c.selector);
    OrvErrorPtr error;
    declareNoise(error, frame, c.selector);
    EXPECT_TRUE(error == orvNoError);
    // The table's own switches stay on for every selector tried, even 1, which turns both
    // reductions off.
    EXPECT_EQ(switches("noiseTable"), "AE");
    EXPECT_EQ(switches("pnr"), c.pnr);
    EXPECT_EQ(switches("nra"), c.nra);
  }
}

TEST_F(NoiseGroup, AnUnknownSelectorLeavesTheSwitches) {
  registerReductions();
  // One switch is moved away from the "AE" of a newly made capability. The "A-" expected below
  // then proves that the refused call wrote nothing; with the defaults, a reset would go unseen.
  capability("pnr").isExportEnabled = false;
  for (std::int32_t selector : {0, 7, -1}) {
    OrvErrorPtr error;
    declareNoise(error, frame, selector);
    ASSERT_FALSE(error == orvNoError);
    EXPECT_EQ(error->getCode(), 1u);
    EXPECT_EQ(orvInnermostMessage(error), "Invalid noise enable selector = " + std::to_string(selector) + " ");
    EXPECT_NE(std::string(error->getMessage()).find("declareNoise"), std::string::npos);
    // registerReductions does not register the table, so finding it here means declareNoise
    // acquires it before it refuses the selector.
    EXPECT_EQ(switches("noiseTable"), "AE");
    EXPECT_EQ(switches("pnr"), "A-");
    EXPECT_EQ(switches("nra"), "AE");
  }
}

TEST_F(NoiseGroup, DeclareAcquiresTheCapabilitiesItselfOrReportsTheirFailure) {
  // Pnr is made by the declaration; Nra, without parameter files and not
  // registered, cannot be and its failure is passed on.
  OrvErrorPtr error;
  // Selector 3 wants pnr on and nra off, yet the declaration still fails when nra cannot be made.
  declareNoise(error, frame, 3);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_NE(std::string(error->getMessage()).find("declareNoise"), std::string::npos);
  OrvCapabilityPtr found;
  frame->findCapability("noiseTable", found);
  // What was acquired before the failure stays registered. The cast gives null for an empty
  // pointer as well as for another class, so one check covers both.
  EXPECT_TRUE(dynamic_cast<OrvNoiseTableCapability *>(found.get()));
  frame->findCapability("pnr", found);
  EXPECT_TRUE(dynamic_cast<OrvPnrCapability *>(found.get()));
}

TEST_F(NoiseGroup, MissingReductionsAreCodeEight) {
  struct Case {
    const char *what;
    bool pnr, nra;
    bool pnrOn;
    const char *message;
  };
  // In the first case nra is registered, but a missing pnr is refused before nra can serve
  // instead. In the second, pnr is there with both switches off, so the search moves on to nra and
  // fails there.
  const Case cases[] = {
      {"no pnr", false, true, false, "Pnr capability not found."},
      {"no nra behind a pnr that is off", true, false, false, "Nra capability not found."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    const OrvPnrParams pnrParams;
    const OrvNraParams nraParams;
    if (c.pnr) {
      OrvCapabilityPtr pnr(new OrvPnrCapability(frame, "pnr", &pnrParams));
      // The switches are set before registration, without declareNoise, which would try to acquire
      // the missing reduction itself.
      pnr->isAnalysisEnabled = pnr->isExportEnabled = c.pnrOn;
      frame->registerCapability("pnr", pnr);
    }
    if (c.nra) frame->registerCapability("nra", OrvCapabilityPtr(new OrvNraCapability(frame, "nra", &nraParams)));
    OrvErrorPtr analysed, exported;
    analyzeNoise(analysed, frame, 0.0f, false, -1);
    DroskSmartPtr<OrvParameterPack> pack;
    opuInitParamPack(exported, pack);
    exportNoise(exported, frame, &pack);
    for (const OrvErrorPtr &error : {analysed, exported}) {
      ASSERT_FALSE(error == orvNoError);
      EXPECT_EQ(error->getCode(), 8u);
      EXPECT_EQ(orvInnermostMessage(error), c.message);
    }
    // The refused export has added no part to the pack.
    EXPECT_EQ(pack->getNumberOfCapabilityParameterPacks(), 0);
  }
  // A capability of another class under the key is not the one wanted.
  TearDown();
  SetUp();
  frame->registerCapability("pnr", OrvCapabilityPtr(new OrvNoiseTableCapability(frame, "pnr")));
  OrvErrorPtr error;
  analyzeNoise(error, frame, 0.0f, false, -1);
  EXPECT_EQ(orvInnermostMessage(error), "Pnr capability not found.");
}

TEST_F(NoiseGroup, NothingSwitchedOnNeedsNoTable) {
  registerReductions();
  OrvErrorPtr error;
  // Selector 1 leaves the table's switches on but both reductions off, so it is the reductions'
  // switches that decide whether a table is looked for.
  declareNoise(error, frame, 1);
  ASSERT_TRUE(error == orvNoError);
  // No noise tables are installed: looking for one would fail.
  analyzeNoise(error, frame, 0.0f, false, -1);
  EXPECT_TRUE(error == orvNoError);
  DroskSmartPtr<OrvParameterPack> pack;
  opuInitParamPack(error, pack);
  exportNoise(error, frame, &pack);
  EXPECT_TRUE(error == orvNoError);
  EXPECT_EQ(pack->getNumberOfCapabilityParameterPacks(), 0);
}

TEST_F(NoiseGroup, TheTableComesFromTheRollOrTheScene) {
  DroskSmartPtr<OrvNoiseTable> table;
  OrvErrorPtr error;
  NoiseMethods::getNoiseTable(error, frame, &table);
  EXPECT_EQ(error->getCode(), 8u);
  EXPECT_EQ(orvInnermostMessage(error), "NoiseTable capability not found.");

  // An estimate of the roll that has not analysed is passed over.
  ASSERT_TRUE(order->registerCapability("aneOrder", OrvCapabilityPtr(new OrvAneOrderCapability(order))) ==
              orvNoError);
  NoiseMethods::getNoiseTable(error, frame, &table);
  EXPECT_EQ(orvInnermostMessage(error), "NoiseTable capability not found.");
  EXPECT_FALSE(table);

  // With the scene's capability, its own selection decides (no tables are
  // installed, so it has none to give) and its error carries this context.
  DroskSmartPtr<OrvNoiseTableCapability> scenes;
  ASSERT_TRUE(OrvNoiseTableCapability::acquire(frame, "noiseTable", scenes) == orvNoError);
  NoiseMethods::getNoiseTable(error, frame, &table);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_NE(orvInnermostMessage(error), "NoiseTable capability not found.");
  EXPECT_NE(std::string(error->getMessage()).find("NoiseMethods::getNoiseTable"), std::string::npos);
}

TEST_F(NoiseGroup, PnrIsAnalysedBeforeNraWithTheScenesTable) {
  struct Case {
    std::int32_t selector;
    bool nraAlsoOn;
    const char *ran;  // analysed flags of pnr and nra
  };
  // In the first case both reductions are on, and only pnr runs: nra gets its turn when pnr is
  // off, as the second case shows.
  for (const Case c : {Case{3, true, "P-"}, Case{2, false, "-N"}, Case{1, false, "--"}}) {
    SCOPED_TRACE(c.selector);
    TearDown();
    SetUp();
    // The parameter files have to be in place before the three initialize calls, and those have to
    // succeed before declareNoise acquires the capabilities.
    orv_testing::installShippedParameters(dir);
    for (OrvErrorPtr installed :
         {OrvNoiseTableCapability::initialize(), OrvPnrCapability::initialize(), OrvNraCapability::initialize()})
      ASSERT_TRUE(installed == orvNoError) << orvInnermostMessage(installed);
    OrvErrorPtr error;
    declareNoise(error, frame, c.selector);
    ASSERT_TRUE(error == orvNoError) << orvInnermostMessage(error);
    // This must follow declareNoise, which has just switched nra off for selector 3.
    if (c.nraAlsoOn) capability("nra").isAnalysisEnabled = true;
    analyzeNoise(error, frame, 0.0f, false, -1);
    ASSERT_TRUE(error == orvNoError) << orvInnermostMessage(error);
    EXPECT_EQ(std::string(capability("pnr").isAnalysisComplete ? "P" : "-") +
                  (capability("nra").isAnalysisComplete ? "N" : "-"),
              c.ran);
  }
}
