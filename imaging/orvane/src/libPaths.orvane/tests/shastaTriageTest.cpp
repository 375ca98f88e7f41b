// The triaged Shasta analysis over the shipped Shasta, tone-helper and
// contrast capabilities: the filter flag by strategy, the slope limit of
// strategy 1, nothing touched with both analyses off, and the scene's own
// context in place afterwards.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "OrvSamplePicture.h"
#include "OrvSceneOfOrderFixture.h"
#include "OrvShippedToneFolders.h"
#include "cnMethods.h"
#include "orvInnermostMessage.h"
#include "shastaMethods.h"

namespace shasta_triage_test {

// Each test starts from a fresh scene with all three capabilities acquired, one synthetic picture
// and the two images Shasta derives from it. The tests then differ only in strategy, context
// entries and analysis switches.
class ShastaTriage : public orv_testing::OrvSceneOfOrderFixture {
 protected:
  ShastaTriage() : OrvSceneOfOrderFixture("shasta"), picture(192, 128, ORV_BAND_INTERLEAVED) {}
  void SetUp() override {
    OrvSceneOfOrderFixture::SetUp();
    // The parameter files go into dir before the initialize calls, and selectParams further down
    // must find a set for the context, so this order has to stay.
    orv_testing::installShippedParameters(dir);
    for (OrvErrorPtr installed : {OrvShastaCapability::initialize(), OrvToneHelperCapability::initialize(),
                                  OrvContrastAdjustCapability::initialize()})
      ASSERT_TRUE(installed == orvNoError) << orvInnermostMessage(installed);
    frame->getSceneContext(context);
    // The 4 passed along with the value is the byte size of this std::int32_t; a bool goes in with
    // 1.
    const std::int32_t sourceType = 1;
    context->insert("sourceType", 4, &sourceType, true);
    ASSERT_TRUE(OrvShastaCapability::acquire(frame, "shasta", shasta) == orvNoError);
    ASSERT_TRUE(OrvToneHelperCapability::acquire(frame, "toneHelper", helper) == orvNoError);
    ASSERT_TRUE(OrvContrastAdjustCapability::acquire(frame, "contrast", contrast) == orvNoError);
    picture.data.metric = ORV_PD12;
    // A checkerboard of 8 x 8 tiles with fine texture and a vertical ramp, so the frame has edges
    // as well as a spread of tones. In band 0, (0, 0) gives 700 + 400 = 1100 and its neighbour
    // tile at (8, 0) gives 700 - 300 + 88 % 53 = 435.
    picture.fill([](std::int32_t x, std::int32_t y, std::int32_t b) {
      return 700 + ((x / 8 + y / 8) % 2 == 0 ? 400 : -300) + (x * 11 + y * 5) % 53 + 30 * b + 6 * y;
    });
    OrvShastaParams params;
    ASSERT_TRUE(OrvShastaCapability::selectParams(context, params) == orvNoError);
    OrvErrorPtr error;
    genShastaImages(error, picture.data, params, &imageA, &imageB);
    ASSERT_TRUE(error == orvNoError) << orvInnermostMessage(error);
    // The generated images arrive as raw arrays. The unique pointers take them over while imageA
    // and imageB keep pointing at them, so both stay readable for the whole test.
    ownedA.reset(imageA.image);
    ownedB.reset(imageB.image);
  }
  // Runs the analysis with fixed tone values, so that two calls differ only by the strategy and by
  // what the test changed in between. The strategy entry is written anew on each call.
  OrvErrorPtr triage(std::int32_t strategy) {
    context->insert("_OrvaneToneStrategy_", 4, &strategy, true);
    OrvErrorPtr error;
    analyzeWithShastaTriage(error, frame, 300, 420, 3800, 0.0f, shasta, helper, contrast, &picture.data, &imageA,
                            &imageB, 0, -20);
    return error;
  }
  bool filter() {
    bool on = false, ast = false, ata = false;
    EXPECT_TRUE(shasta->getApplyFlags(on, ast, ata) == orvNoError);
    return on;
  }

  orv_testing::OrvSamplePicture picture;
  OrvSceneContextPtr context;
  DroskSmartPtr<OrvShastaCapability> shasta;
  DroskSmartPtr<OrvToneHelperCapability> helper;
  DroskSmartPtr<OrvContrastAdjustCapability> contrast;
  OrvImageData imageA, imageB;
  std::unique_ptr<orvPixel_t[]> ownedA, ownedB;
};

}  // namespace shasta_triage_test

using shasta_triage_test::ShastaTriage;

TEST_F(ShastaTriage, TheFilterFollowsTheStrategy) {
  struct Case {
    std::int32_t strategy;
    bool filter;
  };
  // Strategy 4 comes first on purpose: the run with strategy 1 must then clear a flag that the
  // same capability still holds from the run before.
  for (const Case c : {Case{4, true}, Case{1, false}}) {
    SCOPED_TRACE(c.strategy);
    const OrvErrorPtr error = triage(c.strategy);
    ASSERT_TRUE(error == orvNoError) << orvInnermostMessage(error);
    EXPECT_EQ(filter(), c.filter);
    OrvSceneContextPtr now;
    frame->getSceneContext(now);
    // Compares the pointers, not the contents: an equal copy left in the frame would fail here.
    EXPECT_EQ(now.get(), context.get());
  }
}

TEST_F(ShastaTriage, ThePathsValuesReachTheAnalysisAroundTheParameterSetsGrey) {
  // The paths hand in black, noisy black and white of a frame that their
  // balance has put on the parameter set's grey; the slot before the flesh
  // value carries no tone value and must not shift the scale.
  OrvShastaParams params;
  ASSERT_TRUE(OrvShastaCapability::selectParams(context, params) == orvNoError);
  // Two very different values in the same slot must lead to the same results, which shows that the
  // slot is not read.
  for (const std::int32_t unread : {0, 1234}) {
    SCOPED_TRACE(unread);
    OrvErrorPtr error;
    analyzeWithShastaTriage(error, frame, 300, 420, 3800, 0.0f, shasta, helper, contrast, &picture.data, &imageA,
                            &imageB, unread, -20);
    ASSERT_TRUE(error == orvNoError) << orvInnermostMessage(error);
    OrvShastaResults results;
    ASSERT_TRUE(shasta->getResults(results) == orvNoError);
    EXPECT_EQ(results.neutralBalance, params.metricGray - results.lowContrastShift);
    EXPECT_EQ(results.black, 300);
    EXPECT_EQ(results.noisyBlack, 420);
    EXPECT_EQ(results.white, 3800);
  }
}

TEST_F(ShastaTriage, StrategyOneLimitsTheSlopeBeforeTheContrastRuns) {
  // With the contrast analysis off, the two tables can differ only through the limit entry.
  contrast->isAnalysisEnabled = false;
  bool limit = false;
  context->insert("_OrvaneToneLimitLut_", 1, &limit, true);
  ASSERT_TRUE(triage(1) == orvNoError);
  std::vector<std::int16_t> free;
  ASSERT_TRUE(shasta->getToneLut(free) == orvNoError);
  // The second run replaces the entry under the same key; strategy, picture and tone values stay
  // as they were.
  limit = true;
  context->insert("_OrvaneToneLimitLut_", 1, &limit, true);
  ASSERT_TRUE(triage(1) == orvNoError);
  std::vector<std::int16_t> limited;
  ASSERT_TRUE(shasta->getToneLut(limited) == orvNoError);
  // This must stop the test on a mismatch, because constrainSlope gets bare pointers and both
  // buffers are sized from the first table.
  ASSERT_EQ(free.size(), limited.size());
  std::vector<std::int16_t> expected(free.size());
  // The expected table comes from applying the same slope limit directly to the unlimited one, so
  // no table values are fixed in the test.
  ASSERT_TRUE(contrast->constrainSlope(1, 0, free.data(), expected.data()) == orvNoError);
  EXPECT_EQ(limited, expected);
  // Without this check the comparison above would also pass on a frame whose slopes never reach
  // the limit.
  EXPECT_NE(limited, free) << "the limit must show on this frame";
}

TEST_F(ShastaTriage, BothAnalysesOffTouchNothing) {
  shasta->isAnalysisEnabled = false;
  contrast->isAnalysisEnabled = false;
  ASSERT_TRUE(shasta->setApplyFlags(true, true, false) == orvNoError);
  ASSERT_TRUE(triage(4) == orvNoError);
  // Each variable starts at the opposite of the value expected below, so a getter that wrote
  // nothing would fail.
  bool on = false, ast = false, ata = true;
  ASSERT_TRUE(shasta->getApplyFlags(on, ast, ata) == orvNoError);
  EXPECT_TRUE(on);
  EXPECT_TRUE(ast);
  EXPECT_FALSE(ata);
  EXPECT_FALSE(shasta->isAnalysisComplete);
}

TEST_F(ShastaTriage, ShastasFilterFlagIsTheAggressiveAnswer) {
  // No Pfd or Citras in the scene: with Shasta there, they are not asked.
  for (const std::int32_t strategy : {4, 1}) {
    SCOPED_TRACE(strategy);
    ASSERT_TRUE(triage(strategy) == orvNoError);
    CnContext ctx;
    // Starts at the wrong answer for either strategy (false for 4, true for 1), so the call has to
    // write the flag to pass.
    bool aggressive = strategy != 4;
    OrvErrorPtr error;
    ColorNegativePath::exportsAggressiveToneScale(error, frame, &ctx, &aggressive);
    ASSERT_TRUE(error == orvNoError) << orvInnermostMessage(error);
    EXPECT_EQ(aggressive, strategy == 4);
  }
}
