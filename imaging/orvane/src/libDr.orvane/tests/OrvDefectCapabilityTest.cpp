// The five defect facades: installing the settings files, choosing the
// current settings per scene, forwarding rectangles and the export, the
// print.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "OrvBlemishCapability.h"
#include "OrvDateCapability.h"
#include "OrvDustCapability.h"
#include "OrvRedEyeCapability.h"
#include "OrvSceneOfOrderFixture.h"
#include "OrvScratchCapability.h"
#include "orvNoError.h"

namespace orv_defect_capability_test {

// The frame, the cache, install() and messageOf() come from the base fixture. The helpers add what
// these tests vary: the scene's source type, the dust files on disk and a look at which keys the
// cache holds.
class OrvDefectCapabilityTest : public orv_testing::OrvSceneOfOrderFixture {
 protected:
  OrvDefectCapabilityTest() : OrvSceneOfOrderFixture("dr") {}
  // Stores the value in the context of the frame that the whole test shares. A facade that needs
  // the source type looks it up while it is being constructed, so call this before building the
  // facade; calling it again changes the value for the next one.
  void putSourceType(std::int32_t value) {
    OrvSceneContextPtr context;
    frame->getSceneContext(context);
    context->insert("sourceType", sizeof value, &value, true);
  }
  // A settings file of the kind's sub-folder whose dilation tells which
  // file it came from.
  void installDust(const std::string &family, std::int32_t dilation) {
    // The file name without its extension is also the key under which initialize() caches the
    // settings: dust/dust-archive.su is looked up as "dust-archive".
    install("dust/dust-" + family + ".su", "DUST_DILATION_FACTOR = " + std::to_string(dilation) + "\n");
  }
  // An absent key is not an error: lookup() still reports orvNoError and the token stays invalid.
  // That is why the token has to start as OrvInvalidToken and why it, not the status, decides the
  // answer.
  bool cached(const std::string &key) {
    OrvCacheToken token = OrvInvalidToken;
    EXPECT_TRUE(cache->lookup(token, key) == orvNoError);
    return token != OrvInvalidToken;
  }
};

TEST_F(OrvDefectCapabilityTest, InitializeInstallsTheFilesThatReadAndDefaultsForAMissingDefault) {
  installDust("archive", 1);
  installDust("colorNegative", 3);
  installDust("default", 5);
  ASSERT_TRUE(OrvDustCapability::initialize() == orvNoError);
  EXPECT_TRUE(cached("dust-archive"));
  EXPECT_TRUE(cached("dust-colorNegative"));
  EXPECT_FALSE(cached("dust-colorPositive"));
  OrvDustDPI back;
  ASSERT_TRUE(cache->getByKey("dust-default", back) == orvNoError);
  EXPECT_EQ(back.record.dilationFactor, 5);
  // The file sets only the dilation, so the type shows which base the record started from: 1
  // belongs to a record read from a file, while the built-in dust default has 2.
  EXPECT_EQ(back.record.type, 1);

  // No default file: the built-in defaults (mixed dust) stand in.
  ASSERT_TRUE(OrvScratchCapability::initialize() == orvNoError);
  OrvScratchDPI scratch;
  ASSERT_TRUE(cache->getByKey("scratch-default", scratch) == orvNoError);
  // 11 is the built-in filter size; a file that left the field out would give 17, so the value
  // proves that no file was read.
  EXPECT_EQ(scratch.record.filterSize, 11);
  EXPECT_FALSE(cached("scratch-archive"));
}

TEST_F(OrvDefectCapabilityTest, TheSourceTypeChoosesTheSettingsWithTheDefaultBehind) {
  installDust("archive", 1);
  installDust("colorNegative", 3);
  installDust("digitalCamera", 7);
  installDust("default", 5);
  ASSERT_TRUE(OrvDustCapability::initialize() == orvNoError);
  // Source types 1 and 2 share the colorNegative file (3), 5 takes digitalCamera (7) and 7 takes
  // archive (1), while 3, 6 and 8 end at the default (5).
  struct Case {
    std::int32_t sourceType;
    std::int32_t dilation;
  };
  // colorPositive has no file: its scenes take the default.
  for (const Case c : {Case{1, 3}, Case{2, 3}, Case{3, 5}, Case{5, 7}, Case{6, 5}, Case{7, 1}, Case{8, 5}}) {
    putSourceType(c.sourceType);
    OrvDustCapability dust(frame, "dust");
    ASSERT_TRUE(dust.getError() == orvNoError) << c.sourceType;
    EXPECT_EQ(dust.body()->getCurrentSettings().record.dilationFactor, c.dilation) << c.sourceType;
  }
}

TEST_F(OrvDefectCapabilityTest, ConstructionFailuresStandInTheStatus) {
  // A constructor has no return value, so the failure is kept in the object and read through
  // getError(). No source type has been put into the context yet.
  OrvRedEyeCapability noSourceType(frame, "redeye");
  ASSERT_FALSE(noSourceType.getError() == orvNoError);
  EXPECT_EQ(messageOf(noSourceType.getError()),
            "Function: OrvRedEyeCapability::OrvRedEyeCapability: Can't find 'sourceType' in scene context.");
  std::int32_t id = 0;
  // Later calls give back the construction status itself, not an error of their own, so a caller
  // that never looked at getError() still learns the cause.
  EXPECT_TRUE(noSourceType.addRectangle(id, 0, 0, 1, 1) == noSourceType.getError());
  OrvCapabilityParameterPackPtr pack;
  EXPECT_TRUE(noSourceType.exportPack(pack) == noSourceType.getError());
  std::ostringstream printed;
  noSourceType.print(printed);
  // In the error state the print stops after the message: there are no flag lines and no closing
  // #End line.
  EXPECT_EQ(printed.str(), "#Begin OrvRedEyeCapability Version = 04.00\n   Object did not initialize properly.\n"
                           "   Error was '" +
                               std::string(noSourceType.getError()->getMessage()) + "'\n");

  // Nothing installed: the default key is missing too.
  putSourceType(1);
  OrvDateCapability nothingCached(frame, "date");
  EXPECT_FALSE(nothingCached.getError() == orvNoError);
}

TEST_F(OrvDefectCapabilityTest, TheScratchFacadeTakesItsWordThenTheDefault) {
  OrvScratchDPI named;
  named.record.length = 33;
  OrvCacheToken token = OrvInvalidToken;
  ASSERT_TRUE(OrvScratchCapability::initialize() == orvNoError);
  // No source type was set in this test, yet the construction succeeds: the scratch facade looks
  // for its word "scratch" first and then for "scratch-default".
  OrvScratchCapability fromDefault(frame, "scratch");
  ASSERT_TRUE(fromDefault.getError() == orvNoError);
  EXPECT_EQ(fromDefault.body()->getCurrentSettings().record.length, 10);
  // An entry under the bare word now exists beside the default, and the next facade prefers it:
  // length 33 instead of the built-in 10.
  ASSERT_TRUE(cache->putByKey(token, "scratch", named) == orvNoError);
  OrvScratchCapability fromWord(frame, "scratch");
  EXPECT_EQ(fromWord.body()->getCurrentSettings().record.length, 33);
}

TEST_F(OrvDefectCapabilityTest, AcquireRectanglesExportAndPrint) {
  putSourceType(3);
  ASSERT_TRUE(OrvBlemishCapability::initialize() == orvNoError);
  OrvBlemishCapabilityPtr blemish;
  ASSERT_TRUE(OrvBlemishCapability::acquire(frame, "blemish", blemish) == orvNoError);
  ASSERT_TRUE(blemish);
  OrvBlemishCapabilityPtr again;
  // A second acquire with the same frame and word must hand out the same object, so that
  // rectangles added through one pointer are seen through the other.
  ASSERT_TRUE(OrvBlemishCapability::acquire(frame, "blemish", again) == orvNoError);
  EXPECT_EQ(again.get(), blemish.get());
  EXPECT_FALSE(blemish->isAnalysisEnabled);
  EXPECT_FALSE(blemish->isExportEnabled);

  // Starting at -1 makes the check for 0 prove that addRectangle() wrote the identifier.
  std::int32_t id = -1;
  ASSERT_TRUE(blemish->addRectangle(id, 1, 2, 3, 4) == orvNoError);
  EXPECT_EQ(id, 0);
  ASSERT_TRUE(blemish->addRectangle(id, 5, 6, 7, 8) == orvNoError);
  EXPECT_EQ(id, 1);
  EXPECT_EQ(blemish->getRectangleCount(), 2);
  ASSERT_TRUE(blemish->analyze(frame) == orvNoError);
  EXPECT_TRUE(blemish->isAnalysisComplete);

  OrvCapabilityParameterPackPtr pack;
  ASSERT_TRUE(blemish->exportPack(pack) == orvNoError);
  EXPECT_EQ(pack->getName(), "blemish");
  OrvOperandPtr operand;
  ASSERT_TRUE(pack->getNthOperand(0, operand) == orvNoError);
  // The cast is to a reference, so an operand of another class throws and fails the test instead
  // of being read wrongly.
  EXPECT_EQ(dynamic_cast<OrvBlemishOperand &>(*operand).getDefectList().regions.size(), 2u);

  std::ostringstream printed, dump;
  blemish->print(printed);
  // The body's print is taken separately and expected unchanged between the facade's flag lines
  // and its closing line, so this test does not depend on the body's layout.
  blemish->body()->print(dump);
  EXPECT_EQ(printed.str(), "#Begin OrvBlemishCapability Version = 04.00\n  IsAnalysisEnabled = false\n"
                           "  IsExportEnabled = false\n  IsAnalysisComplete = true\n" +
                               dump.str() + "#End OrvBlemishCapability\n");

  // A reset drops both rectangles and also withdraws the completed state, since the analysis was
  // made with the rectangles that are now gone.
  ASSERT_TRUE(blemish->resetAdjustments() == orvNoError);
  EXPECT_EQ(blemish->getRectangleCount(), 0);
  EXPECT_FALSE(blemish->isAnalysisComplete);
}

}  // namespace orv_defect_capability_test
