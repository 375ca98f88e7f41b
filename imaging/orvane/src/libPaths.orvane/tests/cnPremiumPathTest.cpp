// CN-Premium's own decisions over the engine's capabilities (the other
// steps recorded, not run): which packs the export appends by the flare,
// Shasta, contrast and second colour balance switches, and which flare
// and colour-balance steps the scene pass takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CnAuthoredEngine.h"
#include "CnRecordingRunner.h"
#include "OrvCache.h"
#include "OrvCnPremiumPath.h"
#include "OrvColorAdjustCapability.h"
#include "OrvContrastAdjustCapability.h"
#include "OrvFlareCapability.h"
#include "OrvOrder.h"
#include "OrvPathTestSupport.h"
#include "OrvProcessingPathMgr.h"
#include "OrvSamplePicture.h"
#include "OrvShastaCapability.h"
#include "OrvToneHelperCapability.h"
#include "orvEngineState.h"
#include "pathUtils.h"
#include "temp_dir.h"

namespace cn_premium_path_test {

using orv_path_testing::described;

// The suite installs one premium path on a recording runner, and each test gives it a fresh order
// and scene with five capabilities attached. The fixture keeps pointers to those capabilities, so
// a test flips their switches directly, calls the export or the analysis, and reads the decisions
// back from the runner's trace. The runner is shared by the whole suite, so its trace and its set
// of real steps must be put in order around each test.
class CnPremium : public cn_testing::CnRecordedPathSuite {
 protected:
  static void SetUpTestSuite() {
    startSuite(new OrvCnPremiumPath(runner()),
               {&OrvFlareCapability::initialize, &OrvShastaCapability::initialize, &OrvToneHelperCapability::initialize,
                &OrvContrastAdjustCapability::initialize, &OrvColorAdjustCapability::initialize});
  }

  void SetUp() override {
    order = OrvOrderPtr(new OrvOrder(1));
    ASSERT_EQ(described(order->setProcessingPath("CN-Premium")), "no error");
    scene = OrvScenePtr(new OrvScene(1, OrvImageData(), OrvSceneContextPtr(new OrvSceneContext())));
    ASSERT_EQ(described(order->addScene(scene)), "no error");
    OrvSceneContextPtr context;
    ASSERT_TRUE(scene->getSceneContext(context) == orvNoError);
    const std::int32_t sourceType = 1, metric = 1;
    context->insert("sourceType", 4, &sourceType, true);
    context->insert("metric", 4, &metric, true);
    picture.fill([](int, int, int) { return 2000; });
    scene->getImageList().push_back(picture.data);
    OrvErrorPtr put;
    opuPutAnalysisImageInPortfolio(put, scene, 376, kOpuAnalysisImageName);
    ASSERT_EQ(described(put), "no error");
    // The braced list is built in full before the loop starts, so all five acquisitions are
    // attempted before the first error is checked. The names matter: the trace shows the packs and
    // steps under them.
    for (const OrvErrorPtr &acquired :
         {OrvFlareCapability::acquire(scene, "flare", flare), OrvShastaCapability::acquire(scene, "shasta", shasta),
          OrvToneHelperCapability::acquire(scene, "toneHelper", toneHelper),
          OrvContrastAdjustCapability::acquire(scene, "contrast", contrast),
          OrvColorAdjustCapability::acquire(scene, "manualBalanceTwo", balanceTwo)})
      ASSERT_EQ(described(acquired), "no error");
    // The lookup has to run for real, because the path must reach the very capability objects
    // whose switches the tests set, and must notice when one is missing.
    runner().real.insert("findCapabilities");
    // Drops whatever the setup recorded, so a test sees only the steps of its own calls.
    runner().trace.clear();
  }
  void TearDown() override {
    // The runner outlives the test, so the change made in SetUp is undone here.
    runner().real.erase("findCapabilities");
    flare = DroskSmartPtr<OrvFlareCapability>();
    shasta = DroskSmartPtr<OrvShastaCapability>();
    toneHelper = DroskSmartPtr<OrvToneHelperCapability>();
    contrast = DroskSmartPtr<OrvContrastAdjustCapability>();
    balanceTwo = DroskSmartPtr<OrvColorAdjustCapability>();
    // Left to member destruction, picture would go before scene, as it is declared later.
    // Releasing the scene and then the order here drops the fixture's references while the picture
    // they were given still exists.
    scene = OrvScenePtr();
    order = OrvOrderPtr();
  }
  static OrvProcessingPathPtr path() { return enginePath("CN-Premium"); }

  OrvOrderPtr order;
  OrvScenePtr scene;
  orv_testing::OrvSamplePicture picture{200, 150};
  DroskSmartPtr<OrvFlareCapability> flare;
  DroskSmartPtr<OrvShastaCapability> shasta;
  DroskSmartPtr<OrvToneHelperCapability> toneHelper;
  DroskSmartPtr<OrvContrastAdjustCapability> contrast;
  DroskSmartPtr<OrvColorAdjustCapability> balanceTwo;
};

TEST_F(CnPremium, TheExportAppendsThePacksItsSwitchesAskFor) {
  struct Case {
    const char *what;
    bool flare, shasta, contrast, balanceTwo;
    std::vector<std::string> appended;
  };
  // The third case is the one to watch: Shasta's own export switch is off, yet its pack is
  // expected because contrast is on.
  const Case cases[] = {
      {"all off", false, false, false, false, {}},
      {"flare and Shasta", true, true, false, false, {"flare", "shasta"}},
      {"contrast asks for Shasta's pack", false, false, true, false, {"shasta"}},
      {"second colour balance", false, false, false, true, {"manualBalanceTwo"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    flare->isExportEnabled = c.flare;
    shasta->isExportEnabled = c.shasta;
    contrast->isExportEnabled = c.contrast;
    balanceTwo->isExportEnabled = c.balanceTwo;
    runner().trace.clear();
    ASSERT_EQ(described(path()->exportParameterPack(scene)), "no error");
    std::vector<std::string> appended;
    // The prefix has 19 characters and the closing bracket is one more, so
    // "opuAppendParamPack[flare]", 25 characters long, gives substr(19, 5), which is "flare".
    for (const std::string &entry : runner().trace)
      if (entry.rfind("opuAppendParamPack[", 0) == 0) appended.push_back(entry.substr(19, entry.size() - 20));
    // Comparing whole vectors checks the order as well: flare must come before Shasta, and an
    // extra pack fails the case.
    EXPECT_EQ(appended, c.appended);
    // The second balance's pack is relabelled right after it is appended.
    EXPECT_EQ(traced("changeLastLabel[color manualBalanceTwo]"), c.balanceTwo);
  }
}

TEST_F(CnPremium, AMissingCapabilityEndsTheExportWithItsKind) {
  // This scene joins the order and gets an analysis image, but no capability is acquired for it,
  // so the export has to stop at the lookup.
  const OrvScenePtr bare(new OrvScene(2, OrvImageData(), OrvSceneContextPtr(new OrvSceneContext())));
  ASSERT_EQ(described(order->addScene(bare)), "no error");
  bare->getImageList().push_back(picture.data);
  OrvErrorPtr put;
  opuPutAnalysisImageInPortfolio(put, bare, 376, kOpuAnalysisImageName);
  ASSERT_EQ(described(put), "no error");
  const OrvErrorPtr error = path()->exportParameterPack(bare);
  ASSERT_NE(described(error), "no error");
  EXPECT_EQ(error->getCode(), 8u);
  EXPECT_NE(described(error).find("Flare capability not found."), std::string::npos) << described(error);
  // The description must hold both the cause and the name of the method the error came through.
  EXPECT_NE(described(error).find("OrvCnPremiumPath::exportParameterPack"), std::string::npos) << described(error);
}

TEST_F(CnPremium, TheScenePassTakesFlareAndTheSecondBalanceByTheirSwitches) {
  struct Case {
    const char *what;
    bool flare, balanceTwo;
  };
  for (const Case &c :
       {Case{"both off", false, false}, Case{"flare", true, false}, Case{"second balance", false, true}}) {
    SCOPED_TRACE(c.what);
    // Analysis has its own switches, separate from the export ones. Only these two vary; the other
    // capabilities keep the state they were acquired with.
    flare->isAnalysisEnabled = c.flare;
    balanceTwo->isAnalysisEnabled = c.balanceTwo;
    runner().trace.clear();
    ASSERT_EQ(described(path()->analyzeOrder(order)), "no error");
    // One switch governs three steps: making the flare plane, analysing it and applying the result
    // must all appear or all be absent.
    EXPECT_EQ(traced("genFlarePlane"), c.flare);
    EXPECT_EQ(traced("analyze[flare]"), c.flare);
    EXPECT_EQ(traced("apply[flare]"), c.flare);
    EXPECT_EQ(traced("analyze[manualBalanceTwo]"), c.balanceTwo);
    // Expected in all three cases, whichever of the two switches is on.
    EXPECT_TRUE(traced("analyzeWithShastaTriage[0 0]"));
  }
}

}  // namespace cn_premium_path_test
