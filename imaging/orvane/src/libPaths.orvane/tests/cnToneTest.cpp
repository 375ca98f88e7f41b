// The automatic and manual tone steps over the shipped tone capabilities:
// which stages run (each one's analysed flag is the call log), which table
// the scene's record ends pointing at, and the export's choice.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "OrvAdaptSharpCapability.h"
#include "OrvAstCapability.h"
#include "OrvCitrasCapability.h"
#include "OrvCnaCapability.h"
#include "OrvContrastAdjustCapability.h"
#include "OrvDraCapability.h"
#include "OrvPfdCapability.h"
#include "OrvSamplePicture.h"
#include "OrvSceneOfOrderFixture.h"
#include "OrvShippedToneFolders.h"
#include "OrvSharpenAdjustCapability.h"
#include "OrvToneHelperCapability.h"
#include "cnMethods.h"
#include "orvInnermostMessage.h"
#include "pathUtils.h"

namespace cn_tone_test {

// The fixture declares the automatic tone stages on one scene with a patterned picture, and the
// tests switch stages on or off before calling the analysis or export steps. Results are read from
// two places: the completion flags of the stages, and the shared context, whose toneLut and
// toneLutOwner show which stage's table was kept. The order of this array fixes the positions in
// the string that ran() returns. Analysis has to come before export, since the export picks among
// tables that the stages have already made.
const char *const kStages[] = {"cna", "dra", "toneHelper", "contrast", "ast", "pfd", "citras"};

class CnTone : public orv_testing::OrvSceneOfOrderFixture {
 protected:
  CnTone() : OrvSceneOfOrderFixture("cna"), picture(192, 128) {}
  void SetUp() override {
    OrvSceneOfOrderFixture::SetUp();
    orv_testing::installShippedParameters(dir);
    for (OrvErrorPtr installed : {OrvCnaCapability::initialize(), OrvDraCapability::initialize(),
                                  OrvToneHelperCapability::initialize(), OrvContrastAdjustCapability::initialize(),
                                  OrvAstCapability::initialize(), OrvPfdCapability::initialize(),
                                  OrvCitrasCapability::initialize()})
      ASSERT_TRUE(installed == orvNoError) << orvInnermostMessage(installed);
    OrvSceneContextPtr context;
    frame->getSceneContext(context);
    const std::int32_t sourceType = 1;
    context->insert("sourceType", 4, &sourceType, true);
    OrvErrorPtr error;
    // This registers the stages on the scene; stage() depends on it, so it must come before any
    // lookup or switch.
    ColorNegativePath::declareAutoTone(error, frame);
    ASSERT_TRUE(error == orvNoError) << orvInnermostMessage(error);
    picture.data.metric = ORV_PD12;
    // An 8-pixel checkerboard of 900 plus or minus 300, with a fine ripple of 0 to 40, an offset
    // of 40 per channel and a ramp of 4 per row. In channel 0, pixel (0, 0) is 1200 and pixel (8,
    // 0) is 600 + 56 % 41 = 615.
    picture.fill([](std::int32_t x, std::int32_t y, std::int32_t b) {
      return 900 + ((x / 8 + y / 8) % 2 == 0 ? 300 : -300) + (x * 7 + y * 3) % 41 + 40 * b + 4 * y;
    });
    ctx.scene = frame;
    ctx.analysisImage = picture.data;
  }
  // The name must already be registered on frame, because the lookup result is dereferenced
  // unchecked. The reference returned relies on the scene keeping the capability, as the local
  // pointer ends with the call.
  OrvCapability &stage(const std::string &name) {
    OrvCapabilityPtr found;
    frame->findCapability(name, found);
    return *found;
  }
  void switchAll(bool on) {
    for (const char *name : kStages) stage(name).isAnalysisEnabled = stage(name).isExportEnabled = on;
  }
  // The stages whose analysis ran, as letters in stage order.
  std::string ran() {
    std::string log;
    // Three stages begin with c, so the position tells them apart: "cdtca-c" means that all but
    // pfd ran, while "---c---" means contrast alone.
    for (const char *name : kStages) log += stage(name).isAnalysisComplete ? std::string(1, name[0]) : "-";
    return log;
  }
  OrvErrorPtr autoTone() {
    OrvErrorPtr error;
    ColorNegativePath::analyzeAutoTone(error, frame, &ctx.analysisImage, &ctx);
    return error;
  }

  orv_testing::OrvSamplePicture picture;
  CnContext ctx;
};

}  // namespace cn_tone_test

using cn_tone_test::CnTone;

TEST_F(CnTone, DeclarationLeavesOnlyThePedestalFilterOff) {
  for (const char *name : cn_tone_test::kStages) {
    SCOPED_TRACE(name);
    const bool on = std::string(name) != "pfd";
    EXPECT_EQ(stage(name).isAnalysisEnabled, on);
    EXPECT_EQ(stage(name).isExportEnabled, on);
  }
}

TEST_F(CnTone, StagesRunAsTheyAreSwitched) {
  struct Case {
    const char *what;
    std::vector<std::string> on;  // stages switched on
    std::int32_t userContrast;
    const char *ran;              // the call log: first letters of the stages that ran
    const char *tableOf;          // the stage whose table the record ends with, or "" for none
  };
  const std::vector<std::string> chain = {"cna", "dra", "toneHelper", "contrast", "ast", "citras"};
  // In the full chain Ast and Citras run after contrast, yet the record must still point at
  // contrast's table. With user contrast 1 the same stages run, but the pointer ends null.
  const Case cases[] = {
      {"everything off", {}, 0, "-------", ""},
      {"Dra analyses the image itself", {"dra"}, 0, "-d-----", "dra"},
      // Contrast without a table to adjust makes none either.
      {"the helper without a table only reads its results", {"toneHelper", "contrast"}, 0, "---c---", ""},
      {"the whole chain", chain, 0, "cdtca-c", "contrast"},
      {"user contrast 1 runs everything and keeps no table", chain, 1, "cdtca-c", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Completion flags stay set once a stage has run, so each case needs a new scene. SetUp does
    // not reset the table pointer in ctx, so the case after "dra" also checks that the analysis
    // clears a table left from before.
    TearDown();
    SetUp();
    // Declaration leaves six stages on, so all are switched off before the case picks its own.
    switchAll(false);
    for (const std::string &name : c.on) stage(name).isAnalysisEnabled = true;
    ctx.userContrast = c.userContrast;
    const OrvErrorPtr error = autoTone();
    ASSERT_TRUE(error == orvNoError) << orvInnermostMessage(error);
    EXPECT_EQ(ran(), c.ran);
    if (std::string(c.tableOf).empty()) {
      EXPECT_EQ(ctx.toneLut, nullptr);
    } else {
      ASSERT_NE(ctx.toneLut, nullptr);
      // Ownership is compared by address: the owner must be this very capability object, not
      // merely one of the same kind.
      EXPECT_EQ(ctx.toneLutOwner.get(), &stage(c.tableOf));
    }
  }
}

TEST_F(CnTone, AMissingStageIsFoundBeforeAnyRuns) {
  // A scene with every stage but Citras: refused before Cna runs.
  OrvScenePtr other(new OrvScene(2, OrvImageData(), OrvSceneContextPtr(new OrvSceneContext())));
  order->addScene(other);
  for (const char *name : {"cna", "dra", "toneHelper", "contrast", "ast", "pfd"}) {
    OrvCapabilityPtr found;
    frame->findCapability(name, found);
    // The second scene shares the capability objects of frame, so ran(), which looks only at
    // frame, would still show a stage that had run for other.
    other->registerCapability(name, found);
  }
  OrvErrorPtr error;
  ColorNegativePath::analyzeAutoTone(error, other, &ctx.analysisImage, &ctx);
  EXPECT_EQ(error->getCode(), 8u);
  EXPECT_EQ(orvInnermostMessage(error), "Citras capability not found.");
  EXPECT_EQ(ran(), "-------");
}

TEST_F(CnTone, UserContrastOneExportsNothing) {
  // The stages are analysed first, so the empty pack below comes from the contrast setting and not
  // from a lack of results.
  ASSERT_TRUE(autoTone() == orvNoError);
  ctx.userContrast = 1;
  DroskSmartPtr<OrvParameterPack> pack;
  OrvErrorPtr error;
  opuInitParamPack(error, pack);
  ColorNegativePath::exportAutoTone(error, frame, &ctx, &pack);
  EXPECT_TRUE(error == orvNoError) << orvInnermostMessage(error);
  EXPECT_EQ(pack->getNumberOfCapabilityParameterPacks(), 0);
  EXPECT_EQ(ctx.contrastAggressiveness, 0);
  // The export must also clear the table pointer, not just append nothing.
  EXPECT_EQ(ctx.toneLut, nullptr);
}

TEST_F(CnTone, TheExportPrefersByAggressiveness) {
  ASSERT_TRUE(autoTone() == orvNoError);
  struct Case {
    const char *what;
    std::int32_t userContrast;  // 2 gives aggressiveness 1, 3 gives 2
    const char *exportOn;       // stages export-enabled
    const char *exported;       // the pack appended, or ""
  };
  // Setting 3 tries Citras and then Ast, and setting 2 tries Ast first. Contrast, Dra and Cna then
  // follow in that order, as the last cases show by removing the preferred stage each time.
  const Case cases[] = {
      {"high: Citras before Ast", 3, "ast citras contrast", "citras"},
      {"high: Ast when Citras is off", 3, "ast contrast", "ast"},
      {"low: Ast before Citras", 2, "ast citras contrast", "ast"},
      {"low: contrast when neither", 2, "contrast dra cna", "contrast"},
      {"then Dra", 2, "dra cna", "dra"},
      {"then Cna", 2, "cna", "cna"},
      {"nothing export-enabled", 2, "", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Spaces around both the list and the name make this a whole-word match. Without them
    // "contrast dra cna" would also switch on ast, since "contrast" ends in those letters.
    for (const char *name : cn_tone_test::kStages)
      stage(name).isExportEnabled = std::string(" ") .append(c.exportOn).append(" ").find(std::string(" ") + name + " ") !=
                                    std::string::npos;
    ctx.userContrast = c.userContrast;
    // A new pack per case, so that the counts below start from zero.
    DroskSmartPtr<OrvParameterPack> pack;
    OrvErrorPtr error;
    opuInitParamPack(error, pack);
    ColorNegativePath::exportAutoTone(error, frame, &ctx, &pack);
    ASSERT_TRUE(error == orvNoError) << orvInnermostMessage(error);
    if (std::string(c.exported).empty()) {
      EXPECT_EQ(pack->getNumberOfCapabilityParameterPacks(), 0);
      continue;
    }
    // Exactly one pack is expected even when several stages are enabled: the export chooses one
    // and does not collect them.
    ASSERT_EQ(pack->getNumberOfCapabilityParameterPacks(), 1);
    ASSERT_NE(ctx.toneLut, nullptr);
    EXPECT_EQ(ctx.toneLutOwner.get(), &stage(c.exported));
  }
}

TEST_F(CnTone, SharpeningRunsTheAdjustmentAndTheAdaptiveStepWhenAsked) {
  for (OrvErrorPtr installed : {OrvSharpenAdjustCapability::initialize(), OrvAdaptSharpCapability::initialize()})
    ASSERT_TRUE(installed == orvNoError) << orvInnermostMessage(installed);
  // Set before the declaration, which is then expected to register adaptSharp too, but with both
  // of its switches off.
  ctx.useAdaptSharp = true;
  OrvErrorPtr error;
  ColorNegativePath::declareSharpening(error, frame, &ctx);
  ASSERT_TRUE(error == orvNoError) << orvInnermostMessage(error);
  EXPECT_TRUE(stage("sharpenAdjust").isAnalysisEnabled);
  EXPECT_FALSE(stage("adaptSharp").isAnalysisEnabled);
  EXPECT_FALSE(stage("adaptSharp").isExportEnabled);

  // The adaptive step switched off: only the adjustment runs.
  ColorNegativePath::analyzeSharpening(error, frame, &ctx);
  ASSERT_TRUE(error == orvNoError) << orvInnermostMessage(error);
  EXPECT_TRUE(stage("sharpenAdjust").isAnalysisComplete);
  EXPECT_FALSE(stage("adaptSharp").isAnalysisComplete);

  // Switched on, it asks for the scene's noise table first.
  stage("adaptSharp").isAnalysisEnabled = true;
  ColorNegativePath::analyzeSharpening(error, frame, &ctx);
  // The fixture declares no noise table, so the adaptive step must fail at its lookup. The
  // innermost message gives the cause, and the full message also names the method it passed
  // through.
  EXPECT_EQ(error->getCode(), 8u);
  EXPECT_EQ(orvInnermostMessage(error), "NoiseTable capability not found.");
  EXPECT_NE(std::string(error->getMessage()).find("ColorNegativePath::analyzeSharpening"), std::string::npos);
}

TEST_F(CnTone, ManualToneHandsTheContrastTableOnAndExportsItByPreference) {
  OrvErrorPtr error;
  ColorNegativePath::declareManualTone(error, frame);
  ASSERT_TRUE(error == orvNoError) << orvInnermostMessage(error);
  for (const char *name : {"contrast", "citras", "pfd"}) EXPECT_TRUE(stage(name).isAnalysisEnabled) << name;
  ctx.userContrast = 0;
  ColorNegativePath::analyzeManualTone(error, frame, &ctx);
  ASSERT_TRUE(error == orvNoError) << orvInnermostMessage(error);
  // Unlike the automatic declaration, the manual one turns pfd on; the four stages it does not use
  // must stay unrun.
  EXPECT_EQ(ran(), "---c-pc");
  // The shipped contrast file leaves the slopes at their start: nothing to
  // hand on, nothing to export.
  OrvContrastAdjustParams params;
  OrvContrastAdjustResults results;
  auto &contrast = dynamic_cast<OrvContrastAdjustCapability &>(stage("contrast"));
  ASSERT_TRUE(contrast.getParams(params) == orvNoError);
  ASSERT_TRUE(contrast.getResults(results) == orvNoError);
  // A table is due only if at least one slope differs from its initial value. Both the pointer and
  // the pack count are tested against this, so the test still holds if the parameter file changes
  // the slopes.
  const bool moved = !(results.lowSlope == params.lowInitialSlope) || !(results.highSlope == params.highInitialSlope);
  EXPECT_EQ(ctx.toneLut != nullptr, moved);
  DroskSmartPtr<OrvParameterPack> pack;
  opuInitParamPack(error, pack);
  ColorNegativePath::exportManualTone(error, frame, &ctx, &pack);
  ASSERT_TRUE(error == orvNoError) << orvInnermostMessage(error);
  EXPECT_EQ(pack->getNumberOfCapabilityParameterPacks(), moved ? 1 : 0);

  // Contrast switched off: the filters still run, with no table.
  TearDown();
  // A new scene clears the completion flags; otherwise contrast would still count as run from the
  // first half.
  SetUp();
  ColorNegativePath::declareManualTone(error, frame);
  // This has to follow the declaration, which switches contrast on.
  stage("contrast").isAnalysisEnabled = false;
  ColorNegativePath::analyzeManualTone(error, frame, &ctx);
  EXPECT_TRUE(error == orvNoError) << orvInnermostMessage(error);
  EXPECT_EQ(ctx.toneLut, nullptr);
  EXPECT_EQ(ran(), "-----pc");
}
