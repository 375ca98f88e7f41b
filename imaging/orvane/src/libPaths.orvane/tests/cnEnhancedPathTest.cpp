// CN-Enhanced's single-scene analysis against the order's statistics over
// the engine's balance capabilities (the other steps recorded, not run):
// the balance after the scanner table, with its density and shifts, only
// when that balance is switched on; a missing balance refused by its kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "CnAuthoredEngine.h"
#include "CnRecordingRunner.h"
#include "OrvCnEnhancedPath.h"
#include "OrvColorAdjustCapability.h"
#include "OrvFilmLutCapability.h"
#include "OrvFleshCapability.h"
#include "OrvOrder.h"
#include "OrvPanDetectCapability.h"
#include "OrvSCPLutCapability.h"
#include "OrvSamplePicture.h"
#include "OrvSbaCapability.h"
#include "pathUtils.h"

namespace cn_enhanced_path_test {

using orv_path_testing::described;

// Analyses one scene through the registered CN-Enhanced path and judges it by the runner's trace
// of steps. Steps named in the runner's real set are carried out; the others only leave a trace
// entry. The runner outlives each test, so SetUp and TearDown add and remove the real steps, and
// the trace is cleared before an analysis that is to be judged. Declaring the balances for real
// puts them in the scene, where a test can switch them.
class CnEnhanced : public cn_testing::CnRecordedPathSuite {
 protected:
  static void SetUpTestSuite() {
    startSuite(
        new OrvCnEnhancedPath(runner()),
        {&OrvColorAdjustCapability::initialize, &OrvFilmLutCapability::initialize, &OrvFleshCapability::initialize,
         &OrvPanDetectCapability::initialize, &OrvSbaCapability::initialize, &OrvSCPLutCapability::initialize});
  }

  void SetUp() override {
    // The balance is declared for real, so that the analysis finds it.
    runner().real.insert({"declareBalance", "findBalances"});
    order = OrvOrderPtr(new OrvOrder(1));
    ASSERT_EQ(described(order->setProcessingPath("CN-Enhanced")), "no error");
    scene = OrvScenePtr(new OrvScene(1, OrvImageData(), OrvSceneContextPtr(new OrvSceneContext())));
    OrvSceneContextPtr context;
    ASSERT_TRUE(scene->getSceneContext(context) == orvNoError);
    const std::int32_t sourceType = 1, metric = 1;
    context->insert("sourceType", 4, &sourceType, true);
    context->insert("metric", 4, &metric, true);
    // Comes after the real steps are named and the path is set, because the scene has to leave
    // SetUp with its balances declared.
    ASSERT_EQ(described(order->addScene(scene)), "no error");
    picture.fill([](int, int, int) { return 2000; });
    scene->getImageList().push_back(picture.data);
    OrvErrorPtr put;
    opuPutAnalysisImageInPortfolio(put, scene, 376, kOpuAnalysisImageName);
    ASSERT_EQ(described(put), "no error");
    // Forgets the steps recorded during set-up, so a test sees just those of its own analysis.
    runner().trace.clear();
  }
  void TearDown() override {
    runner().real.erase("declareBalance");
    runner().real.erase("findBalances");
    scene = OrvScenePtr();
    order = OrvOrderPtr();
  }
  static OrvProcessingPathPtr path() { return enginePath("CN-Enhanced"); }
  // Gives a null pointer both when the name is absent and when the capability is of another type,
  // since the lookup's error is not looked at; callers must check the result.
  template <class Capability>
  DroskSmartPtr<Capability> capability(const std::string &name) {
    OrvCapabilityPtr found;
    scene->findCapability(name, found);
    return DroskSmartPtr<Capability>(dynamic_cast<Capability *>(found.get()));
  }

  OrvOrderPtr order;
  OrvScenePtr scene;
  orv_testing::OrvSamplePicture picture{200, 150};
};

TEST_F(CnEnhanced, TheBalanceAfterTheScannerTableRunsOnlyWhenSwitchedOn) {
  const auto afterScpLut = capability<OrvSbaCapability>("afterSCPLutSba");
  ASSERT_TRUE(afterScpLut);
  for (const bool on : {false, true}) {
    SCOPED_TRACE(on);
    afterScpLut->isAnalysisEnabled = on;
    // Without this the second round would still contain the first round's steps.
    runner().trace.clear();
    ASSERT_EQ(described(path()->analyzeScene(scene)), "no error");
    EXPECT_TRUE(traced("analyzePass2[sba]"));
    // The second pass, the density and the shifts must follow the switch together, while the "sba"
    // pass and the post-balance step run in both rounds.
    EXPECT_EQ(traced("analyzePass2[afterSCPLutSba]"), on);
    EXPECT_EQ(traced("readDmin"), on);
    EXPECT_EQ(traced("setShifts"), on);
    EXPECT_TRUE(traced("analyzePostBalance[flesh pan filmLut scpLut color sharpening fugc]"));
  }
}

TEST_F(CnEnhanced, AMissingBalanceIsRefusedByItsKind) {
  // A scene whose balance was never declared.
  runner().real.erase("declareBalance");
  // A new scene is needed, as the one from SetUp already has its balances. It must join the order
  // after the erase above, so that its declaration is only recorded.
  const OrvScenePtr bare(new OrvScene(2, OrvImageData(), OrvSceneContextPtr(new OrvSceneContext())));
  ASSERT_EQ(described(order->addScene(bare)), "no error");
  bare->getImageList().push_back(picture.data);
  OrvErrorPtr put;
  opuPutAnalysisImageInPortfolio(put, bare, 376, kOpuAnalysisImageName);
  ASSERT_EQ(described(put), "no error");
  runner().trace.clear();
  // findBalances is still real, so the lookup itself produces the refusal.
  const OrvErrorPtr error = path()->analyzeScene(bare);
  ASSERT_NE(described(error), "no error");
  EXPECT_EQ(error->getCode(), 8u);
  EXPECT_NE(described(error).find("Sba capability not found."), std::string::npos) << described(error);
  // The message carries the method that passed the error on as well as the cause.
  EXPECT_NE(described(error).find("OrvCnEnhancedPath::analyzeSceneNoOrderWide"), std::string::npos) << described(error);
  // The scene pass does not run.
  EXPECT_FALSE(traced("analyzePass2[sba]"));
  EXPECT_EQ(runner().count("analyzePostBalance"), 0u);
}

}  // namespace cn_enhanced_path_test
