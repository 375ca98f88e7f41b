// The defect and area method groups: declared switched off, the kinds a
// scene lacks named, exports that add nothing until something is switched
// on, the area analysis run once on its balanced image, and the area export
// with or without detection while rendering.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OrvAreaCapability.h"
#include "OrvAreaCapabilityImpl.h"
#include "OrvAreaOperand.h"
#include "OrvAuthoredSceneFixture.h"
#include "OrvCapabilityParameterPack.h"
#include "OrvDustCapability.h"
#include "OrvSamplePicture.h"
#include "areaMethods.h"
#include "defectMethods.h"
#include "pathUtils.h"

namespace defect_area_methods_test {

// The order matters: it is also the order of the five exclusion flags that declareDefects,
// analyzeDefects and exportDefects take.
const char *const kKinds[] = {"blemish", "date", "dust", "redeye", "scratch"};

// Supplies the lookups, packs and pictures for both method groups. The capabilities themselves
// live in the fixture's scene, so what one call declares is what the next call finds there.
class DefectAreaMethods : public orv_testing::OrvAuthoredSceneFixture {
 protected:
  // A missing key is not an error here: the lookup succeeds and the returned pointer is empty,
  // which the tests use to check for absence.
  OrvCapabilityPtr find(const std::string &key) {
    OrvCapabilityPtr found;
    EXPECT_TRUE(frame->findCapability(key, found) == orvNoError);
    return found;
  }
  DroskSmartPtr<OrvParameterPack> newPack() {
    DroskSmartPtr<OrvParameterPack> pack;
    OrvErrorPtr error;
    opuInitParamPack(error, pack);
    EXPECT_TRUE(error == orvNoError);
    return pack;
  }
  OrvAreaCapabilityPtr declaredArea() {
    OrvErrorPtr error;
    declareArea(error, frame);
    EXPECT_TRUE(error == orvNoError) << messageOf(error);
    // The cast gives null when the key holds another class, so the caller sees an empty pointer.
    return OrvAreaCapabilityPtr(dynamic_cast<OrvAreaCapability *>(find("area").get()));
  }
  // The smallest picture AREA takes (a 4-base scan), band-interleaved.
  static orv_testing::OrvSamplePicture areaPicture() {
    orv_testing::OrvSamplePicture picture(856, 1500, ORV_BAND_INTERLEAVED);
    picture.data.metric = ORV_ROM12;
    return picture;
  }
  // The area operand of a pack of one capability pack.
  static OrvAreaOperand *areaOperandOf(const DroskSmartPtr<OrvParameterPack> &pack) {
    // Any other shape gives null rather than a failed expectation, which leaves it to the calling
    // test to assert on the result.
    if (pack->getNumberOfCapabilityParameterPacks() != 1) return nullptr;
    OrvCapabilityParameterPackPtr part;
    OrvOperandPtr operand;
    if (pack->getNthCapabilityParameterPack(0, part) != orvNoError || part->getNthOperand(0, operand) != orvNoError)
      return nullptr;
    return dynamic_cast<OrvAreaOperand *>(operand.get());
  }
};

TEST_F(DefectAreaMethods, DeclaringDefectsAcquiresOnlyTheKindsNotExcludedSwitchedOff) {
  OrvErrorPtr error;
  // The third and fifth flags are set, which excludes dust and scratch and leaves blemish, date
  // and redeye to be declared.
  declareDefects(error, frame, false, false, true, false, true);
  ASSERT_TRUE(error == orvNoError) << messageOf(error);
  for (const char *key : kKinds) {
    SCOPED_TRACE(key);
    const OrvCapabilityPtr found = find(key);
    const bool expected = std::string(key) != "dust" && std::string(key) != "scratch";
    ASSERT_EQ(bool(found), expected);
    // A newly declared kind has to be off for both analysis and export, so declaring it alone
    // changes no picture.
    if (found) EXPECT_FALSE(found->isAnalysisEnabled || found->isExportEnabled);
  }
}

TEST_F(DefectAreaMethods, AKindTheSceneLacksIsNamedUnlessExcluded) {
  OrvErrorPtr error;
  // Date is left out here but not excluded in the analysis below, so the analysis looks for a kind
  // the scene does not have.
  declareDefects(error, frame, false, true, false, false, false);
  ASSERT_TRUE(error == orvNoError);
  analyzeDefects(error, frame, nullptr, false, false, false, false, false);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 8u);
  EXPECT_TRUE(mentions(error, "Date capability not found."));
  EXPECT_TRUE(mentions(error, "analyzeDefects"));
  // The error still holds the failure from the call before. Expecting none afterwards checks that
  // a successful call clears it.
  analyzeDefects(error, frame, nullptr, false, true, false, false, false);
  EXPECT_TRUE(error == orvNoError);

  DroskSmartPtr<OrvParameterPack> pack = newPack();
  exportDefects(error, frame, &pack, false, false, false, false, false);
  EXPECT_TRUE(mentions(error, "Date capability not found."));
  EXPECT_TRUE(mentions(error, "exportDefects"));
}

TEST_F(DefectAreaMethods, AKeyHoldingAnotherClassCountsAsMissing) {
  OrvErrorPtr error;
  // Scratch is excluded so that its key is free for the area capability registered below.
  declareDefects(error, frame, false, false, false, false, true);
  ASSERT_TRUE(error == orvNoError);
  // The area capability under the scratch kind's key.
  OrvAreaCapabilityPtr area = declaredArea();
  ASSERT_TRUE(frame->registerCapability("scratch", OrvCapabilityPtr(area.get())) == orvNoError);
  analyzeDefects(error, frame, nullptr, false, false, false, false, false);
  // The error pointer may be empty, so the code is read only when there is one; 0 then makes the
  // comparison fail without a crash.
  EXPECT_EQ(error ? error->getCode() : 0u, 8u);
  EXPECT_TRUE(mentions(error, "Scratch capability not found."));
}

TEST_F(DefectAreaMethods, OnlySwitchedOnKindsAreAnalysedAndExported) {
  OrvErrorPtr error;
  declareDefects(error, frame, false, false, false, false, false);
  ASSERT_TRUE(error == orvNoError);
  DroskSmartPtr<OrvParameterPack> pack = newPack();
  // All five kinds are present but switched off, which is a success that adds no capability pack,
  // unlike a missing kind.
  exportDefects(error, frame, &pack, false, false, false, false, false);
  EXPECT_TRUE(error == orvNoError) << messageOf(error);
  EXPECT_EQ(pack->getNumberOfCapabilityParameterPacks(), 0);

  // One kind is switched on to show that the switches are read per kind: the other four must stay
  // unanalysed.
  find("dust")->isAnalysisEnabled = true;
  analyzeDefects(error, frame, nullptr, false, false, false, false, false);
  EXPECT_TRUE(error == orvNoError);
  for (const char *key : kKinds) EXPECT_EQ(find(key)->isAnalysisComplete, std::string(key) == "dust") << key;

  // Export has a switch of its own, separate from the analysis switch set above.
  find("dust")->isExportEnabled = true;
  exportDefects(error, frame, &pack, false, false, false, false, false);
  EXPECT_TRUE(error == orvNoError) << messageOf(error);
  ASSERT_EQ(pack->getNumberOfCapabilityParameterPacks(), 1);
  OrvCapabilityParameterPackPtr part;
  ASSERT_TRUE(pack->getNthCapabilityParameterPack(0, part) == orvNoError);
  EXPECT_EQ(part->getName(), "dust");
  // Excluded, the kind is not exported however it is switched.
  DroskSmartPtr<OrvParameterPack> none = newPack();
  // Dust is still switched on for export, so the empty pack is due to the exclusion flag alone. A
  // new pack is used because the first already holds one entry.
  exportDefects(error, frame, &none, false, false, true, false, false);
  EXPECT_EQ(none->getNumberOfCapabilityParameterPacks(), 0);
}

TEST_F(DefectAreaMethods, DeclaringTheAreaSwitchesItOff) {
  OrvAreaCapabilityPtr area = declaredArea();
  ASSERT_TRUE(area);
  EXPECT_FALSE(area->isAnalysisEnabled || area->isExportEnabled);
  OrvErrorPtr error;
  // This scene has a context of its own and nothing declared in it, so both area calls have to
  // report the missing capability.
  OrvScenePtr bare(new OrvScene(9, OrvImageData(), OrvSceneContextPtr(new OrvSceneContext())));
  const std::int16_t shifts[3] = {0, 0, 0};
  analyzeArea(error, bare, shifts, false, false, nullptr, nullptr);
  EXPECT_EQ(messageOf(error), "Function: analyzeArea: Area capability not found.");
  DroskSmartPtr<OrvParameterPack> pack = newPack();
  exportArea(error, bare, &pack, -1, false, false);
  EXPECT_EQ(messageOf(error), "Function: exportArea: Area capability not found.");
}

TEST_F(DefectAreaMethods, TheAreaAnalysisRunsOnceOnItsImage) {
  OrvAreaCapabilityPtr area = declaredArea();
  area->isAnalysisEnabled = true;
  const std::int16_t shifts[3] = {0, 0, 0};
  // The values differ from the defaults, so reading them back proves the record was copied into
  // the triage results. 0.25 is exact in binary, which allows the plain equality below.
  CnAreaInfo info;
  info.flashState = 1;
  info.fleshValue = 0.25f;
  OrvErrorPtr error;
  // Without an image: the record is taken, nothing analysed.
  analyzeArea(error, frame, shifts, false, false, nullptr, &info);
  EXPECT_TRUE(error == orvNoError);
  // The missing image is not an error, and the area stays open for analysis once an image is set.
  EXPECT_FALSE(area->isAnalysisComplete);
  OrvTriageResults kept;
  area->getTriageResults(&kept);
  EXPECT_EQ(kept.m_flashFire, 1);
  EXPECT_EQ(kept.m_probFlesh, 0.25f);

  orv_testing::OrvSamplePicture picture = areaPicture();
  // The samples vary across the picture and between bands. At x = 100, y = 80, band 1 the value is
  // 800 + 25 + 10 + 100 = 935.
  picture.fill([](int x, int y, int b) { return 800 + x / 4 + y / 8 + 100 * b; });
  ASSERT_TRUE(area->body()->setAnalysisImage(&picture.data, false) == orvNoError);
  analyzeArea(error, frame, shifts, false, false, nullptr, nullptr);
  EXPECT_TRUE(error == orvNoError) << messageOf(error);
  EXPECT_TRUE(area->isAnalysisComplete);
  // The name is built from the order and scene numbers, padded to three digits.
  EXPECT_EQ(area->body()->imageName, "order001-scene004");
  area->getTriageResults(&kept);
  EXPECT_EQ(kept.m_flashFire, -1);  // null: the defaults

  // The second call finds it analysed; a Fugc request without Fugc would
  // otherwise fail.
  analyzeArea(error, frame, shifts, true, true, nullptr, nullptr);
  EXPECT_TRUE(error == orvNoError) << messageOf(error);
}

TEST_F(DefectAreaMethods, TheAreaImageIsBalancedUnlessItIsBalancedAlready) {
  const std::int16_t shifts[3] = {10, -20, 30};
  // An area analyses its image once, so each pass builds its own order, scene and area instead of
  // reusing the fixture's.
  for (const bool balanced : {false, true}) {
    SCOPED_TRACE(balanced ? "balanced already" : "not balanced");
    OrvOrderPtr own(new OrvOrder(2));
    own->setProcessingPath("P");
    OrvScenePtr scene(new OrvScene(balanced ? 7 : 8, OrvImageData(), context));
    own->addScene(scene);
    OrvErrorPtr error;
    declareArea(error, scene);
    ASSERT_TRUE(error == orvNoError) << messageOf(error);
    OrvCapabilityPtr found;
    scene->findCapability("area", found);
    auto *area = dynamic_cast<OrvAreaCapability *>(found.get());
    area->isAnalysisEnabled = true;
    orv_testing::OrvSamplePicture picture = areaPicture();
    picture.fill([](int, int, int b) { return 1000 + 100 * b; });
    // The second argument says whether the picture is balanced already, and it decides whether the
    // shifts are applied.
    ASSERT_TRUE(area->body()->setAnalysisImage(&picture.data, balanced) == orvNoError);
    analyzeArea(error, scene, shifts, false, false, nullptr, nullptr);
    ASSERT_TRUE(error == orvNoError) << messageOf(error);
    // The flag is true after either pass, so an image that has just been balanced is not shifted a
    // second time.
    EXPECT_TRUE(area->isAnalysisImageBalanced());
    const OrvImageData *image = area->getAreaImage();
    ASSERT_NE(image, nullptr);
    for (int b = 0; b < 3; ++b) {
      orvPixel_t *sample = nullptr;
      image->getPixelAddress(5, 7, b, sample);
      // Each band takes its own shift once. Unbalanced, the bands read 1010, 1080 and 1230;
      // balanced already, they stay at 1000, 1100 and 1200.
      EXPECT_EQ(*sample, 1000 + 100 * b + (balanced ? 0 : shifts[b])) << b;
    }
    // The caller's samples are never changed.
    EXPECT_EQ(picture.samples[0], 1000);
  }
}

TEST_F(DefectAreaMethods, FugcBalancingNeedsAFugcCapability) {
  OrvAreaCapabilityPtr area = declaredArea();
  area->isAnalysisEnabled = true;
  orv_testing::OrvSamplePicture picture = areaPicture();
  picture.fill([](int, int, int) { return 1000; });
  ASSERT_TRUE(area->body()->setAnalysisImage(&picture.data, false) == orvNoError);
  const std::int16_t shifts[3] = {1, 2, 3};
  OrvErrorPtr error;
  // The area capability is passed where a Fugc one belongs. It is not null but has the wrong
  // class, and it is reported just like a null pointer.
  analyzeArea(error, frame, shifts, true, true, area.get(), nullptr);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 1u);
  EXPECT_EQ(messageOf(error), "Function: analyzeArea: FUGC capability is NULL (wrong type?)");
  // A failure while balancing must not mark the area as analysed, or later calls would skip it.
  EXPECT_FALSE(area->isAnalysisComplete);
}

TEST_F(DefectAreaMethods, AnAreaNeverAnalysedExportsWithDetectionWhileRendering) {
  OrvAreaCapabilityPtr area = declaredArea();
  area->isExportEnabled = true;
  // These two checks fix the starting state: the operand flag is off and triage does not forbid
  // the run. Without them the detection flag below could have another cause.
  ASSERT_FALSE(area->getOperandFlag());
  ASSERT_TRUE(area->triageAllowsRun());
  DroskSmartPtr<OrvParameterPack> pack = newPack();
  OrvErrorPtr error;
  exportArea(error, frame, &pack, -1, false, false);
  ASSERT_TRUE(error == orvNoError) << messageOf(error);
  OrvAreaOperand *operand = areaOperandOf(pack);
  ASSERT_NE(operand, nullptr);
  EXPECT_EQ(operand->exportDetectionFlag, 1);
  // The exported operand asks for detection, yet the capability's own flag reads as it did before
  // the call, so exporting leaves no lasting change on it.
  EXPECT_FALSE(area->getOperandFlag());
  // No analysis has run to set the name, so the export has to set it itself.
  EXPECT_EQ(area->body()->imageName, "order001-scene004");
}

TEST_F(DefectAreaMethods, AnAnalysedAreaWithoutActiveRedEyesExportsNothing) {
  OrvAreaCapabilityPtr area = declaredArea();
  area->isExportEnabled = true;
  // Completion is set by hand, which gives an analysed area that has found no red eyes.
  area->isAnalysisComplete = true;
  area->setOperandFlag(true);
  DroskSmartPtr<OrvParameterPack> pack = newPack();
  OrvErrorPtr error;
  exportArea(error, frame, &pack, -1, false, false);
  EXPECT_TRUE(error == orvNoError);
  EXPECT_EQ(pack->getNumberOfCapabilityParameterPacks(), 0);
  // The flag was on before the export and must still be on, the counterpart of the test above,
  // where it was off.
  EXPECT_TRUE(area->getOperandFlag());
  // Switched off, nothing is looked at.
  area->isExportEnabled = false;
  // An area not yet analysed would export an operand with detection, as in the test before. The
  // empty pack is therefore due to the export switch.
  area->isAnalysisComplete = false;
  exportArea(error, frame, &pack, 1, false, false);
  EXPECT_TRUE(error == orvNoError);
  EXPECT_EQ(pack->getNumberOfCapabilityParameterPacks(), 0);
}

TEST_F(DefectAreaMethods, TheExportedFlashStateFollowsTheSwitchThenTheIxWord) {
  // A switch of 0 or 1 decides by itself, so {0, true, true} gives 0 although the Ix word says
  // fired. Any other switch value, -1 or 7 here, falls back to the Ix word: 1 when fired, 0 when
  // not. Without Ix information the state is -1, and ixFlashFired is ignored even when it is true.
  const struct {
    std::int16_t flashFire;
    bool hasIxInfo;
    bool ixFlashFired;
    std::int32_t state;
  } cases[] = {{1, false, false, 1}, {0, true, true, 0},  {-1, false, true, -1},
               {-1, true, false, 0}, {-1, true, true, 1}, {7, true, true, 1}};
  OrvAreaCapabilityPtr area = declaredArea();
  area->isExportEnabled = true;
  area->isAnalysisComplete = true;
  // The same area serves all the cases, so each export has to overwrite the flash state left by
  // the one before.
  for (const auto &c : cases) {
    DroskSmartPtr<OrvParameterPack> pack = newPack();
    OrvErrorPtr error;
    exportArea(error, frame, &pack, c.flashFire, c.hasIxInfo, c.ixFlashFired);
    EXPECT_TRUE(error == orvNoError);
    OrvTriageResults info;
    // The flash state is read back from the capability's triage results, so the test does not
    // depend on what was added to the pack.
    area->getTriageResults(&info);
    EXPECT_EQ(info.m_flashFire, c.state) << c.flashFire << c.hasIxInfo << c.ixFlashFired;
  }
}

}  // namespace defect_area_methods_test
