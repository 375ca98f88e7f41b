// The slide paths' shared steps over the authored parameter data: the
// switches of the declared set, the area told the scene's flash state, the
// exposure level handed to the sharpen adjustment (0 when the exposure was
// not analysed), and the capabilities named when missing.
#include <gtest/gtest.h>

#include <string>

#include "OrvAreaCapability.h"
#include "OrvAuthoredSceneFixture.h"
#include "OrvCalcExposureCapability.h"
#include "OrvSamplePicture.h"
#include "OrvSharpenAdjustCapability.h"
#include "cpMethods.h"

namespace cp_methods_test {

// Runs the steps declareCpCommon and analyzeCpCommon over one scene and checks the switches,
// completion flags and errors they leave in its capabilities. SetUp writes the source values into
// the context, fills a 90 by 60 picture and declares the capabilities, so a test starts from a
// declared but not yet analysed scene. A test then changes a switch or a context item, calls
// analyze and reads the outcome back through find. The scene, the context and the capabilities are
// shared by these steps, so a change made through a found pointer is seen by the next analyze
// call.
class CpMethods : public orv_testing::OrvAuthoredSceneFixture {
 protected:
  void SetUp() override {
    OrvAuthoredSceneFixture::SetUp();
    // A slide scanned in RIM.
    put("sourceType", std::int32_t{3});
    put("metric", std::int32_t{2});
    picture.data.metric = ORV_RIM12;
    picture.fill([](int x, int y, int b) { return 1200 + 9 * x + 7 * y + 90 * b; });
    OrvErrorPtr error;
    declareCpCommon(error, frame);
    ASSERT_TRUE(error == orvNoError) << messageOf(error);
  }
  // Without a scene argument the lookup goes to the fixture's frame. The result is null when the
  // key is absent or the capability is of another class than the one asked for. The raw pointer
  // outlives the local handle, so it may be used only while the scene keeps the capability
  // registered.
  template <class Capability = OrvCapability>
  Capability *find(const std::string &key, const OrvScenePtr &scene = OrvScenePtr()) {
    OrvCapabilityPtr found;
    EXPECT_TRUE((scene ? scene : frame)->findCapability(key, found) == orvNoError);
    return dynamic_cast<Capability *>(found.get());
  }
  OrvErrorPtr analyze(const OrvScenePtr &scene = OrvScenePtr()) {
    OrvErrorPtr error;
    analyzeCpCommon(error, scene ? scene : frame, &picture.data);
    return error;
  }
  // The fixture scene's capabilities, all but `left`, in a scene of its own.
  OrvScenePtr sceneWithout(const std::string &left) {
    // The capabilities are registered again, not cloned, so the new scene and the fixture's frame
    // work on the same objects and on the same context.
    OrvScenePtr other(new OrvScene(8, OrvImageData(), context));
    other->setSceneContext(context);
    OrvScene::CapabilityPosition position, end;
    frame->beginCapabilities(position);
    frame->endCapabilities(end);
    for (; position != end; ++position)
      if (position->first != left) other->registerCapability(position->first, position->second);
    return other;
  }

  orv_testing::OrvSamplePicture picture{90, 60};
};

TEST_F(CpMethods, DeclaringSetsTheSlideSwitches) {
  const struct {
    const char *key;
    bool on;
  } expected[] = {{"dtt", true},           {"color", false}, {"sra", true},   {"exposure", true},
                  {"sharpenAdjust", true}, {"area", false},  {"blemish", false}, {"date", false},
                  {"dust", false},         {"redeye", false}, {"scratch", false}};
  for (const auto &e : expected) {
    OrvCapability *found = find(e.key);
    ASSERT_NE(found, nullptr) << e.key;
    EXPECT_EQ(found->isAnalysisEnabled, e.on) << e.key;
    EXPECT_EQ(found->isExportEnabled, e.on) << e.key;
  }
}

TEST_F(CpMethods, WithoutAnExposureAnalysisTheSharpenAdjustmentGetsLevelZero) {
  find("exposure")->isAnalysisEnabled = false;
  auto *sharpen = find<OrvSharpenAdjustCapability>("sharpenAdjust");
  const OrvErrorPtr error = analyze();
  ASSERT_TRUE(error == orvNoError) << messageOf(error);
  EXPECT_FALSE(find("exposure")->isAnalysisComplete);
  // The result has to be read before the direct call below, which runs the same capability again
  // and overwrites it. The two values agree only if the shared step gave the adjustment an input
  // equivalent to level 0 and resolution 100.
  float analysed = 0;
  ASSERT_TRUE(sharpen->getResults(analysed) == orvNoError);
  ASSERT_TRUE(sharpen->analyze(frame, 0.0f, 100, 0.0f, 0.0f, 0.0f, 0.0f) == orvNoError);
  float atLevelZero = 0;
  sharpen->getResults(atLevelZero);
  EXPECT_EQ(analysed, atLevelZero);
}

TEST_F(CpMethods, TheSharpenAdjustmentIsRedoneOnlyAfterAnExposureAnalysis) {
  auto *sharpen = find("sharpenAdjust");
  sharpen->isAnalysisEnabled = false;
  // The flag is set by hand while the analysis is switched off, so it serves as a marker: whoever
  // clears it has asked for the adjustment to be redone.
  sharpen->isAnalysisComplete = true;
  find("exposure")->isAnalysisEnabled = false;
  ASSERT_TRUE(analyze() == orvNoError);
  EXPECT_TRUE(sharpen->isAnalysisComplete);

  find("exposure")->isAnalysisEnabled = true;
  const OrvErrorPtr error = analyze();
  ASSERT_TRUE(error == orvNoError) << messageOf(error);
  EXPECT_TRUE(find("exposure")->isAnalysisComplete);
  // The exposure analysis clears the marker, and the switched-off adjustment does not run to set
  // it again, so the flag stays false.
  EXPECT_FALSE(sharpen->isAnalysisComplete);
}

TEST_F(CpMethods, TheAreaIsToldTheFlashStateOfTheContext) {
  const struct {
    int flashFire;  // -1: absent
    bool ix;
    std::int32_t state;
  } cases[] = {{1, true, 1}, {-1, true, 0}, {-1, false, -1}, {0, false, 0}};
  for (const auto &c : cases) {
    // Both items are removed first because the context outlives each round and would carry the
    // previous case into the next. The cases show the precedence: a stored flashFire of 1 wins
    // over the block, the block alone gives 0, and with neither present the state is -1.
    context->remove("flashFire");
    context->remove("aid");
    if (c.flashFire >= 0) put("flashFire", static_cast<std::uint8_t>(c.flashFire));
    if (c.ix) {
      std::string block(1100, '\0');
      block[468] = 2;
      ASSERT_TRUE(context->insert("aid", 1100, block.data(), true) == orvNoError);
    }
    ASSERT_TRUE(analyze() == orvNoError);
    OrvTriageResults told;
    find<OrvAreaCapability>("area")->getTriageResults(&told);
    EXPECT_EQ(told.m_flashFire, c.state) << c.flashFire << c.ix;
  }
}

TEST_F(CpMethods, MissingCapabilitiesAreNamed) {
  const struct {
    const char *key;
    const char *text;
  } cases[] = {{"exposure", "Exposure capability not found."},
               {"sharpenAdjust", "Sharpen Adjust  capability not found."},
               {"area", "Area capability not found."},
               {"scratch", "Scratch capability not found."}};
  for (const auto &c : cases) {
    const OrvErrorPtr error = analyze(sceneWithout(c.key));
    ASSERT_FALSE(error == orvNoError) << c.key;
    EXPECT_EQ(error->getCode(), 8u);
    EXPECT_TRUE(mentions(error, c.text)) << messageOf(error);
    EXPECT_TRUE(mentions(error, "analyzeCpCommon"));
  }
}

}  // namespace cp_methods_test
