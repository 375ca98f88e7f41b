// One scene's AREA capability: parameter choice, the analysis image's
// checks, balance shifts on AREA's own copy, triage and export.
#include <gtest/gtest.h>

#include <vector>

#include "OrvAreaFixture.h"
#include "OrvAreaOperand.h"
#include "orvNoError.h"

namespace orv_area_capability_impl_test {

// Gives each test a scene and one installed parameter file that sets the flesh adjustment limit to
// 50. The file and the mapping are put in place before initialize() is called, and a failure there
// ends the set-up with its message.
class OrvAreaCapability : public orv_area_testing::OrvAreaFixture {
 protected:
  void SetUp() override {
    OrvAreaFixture::SetUp();
    areaFile("a.dpi", "area-default", "MAX_FLESH_ADJUST = 50\n");
    mapping();
    const OrvErrorPtr installed = OrvAreaCapabilityImpl::initialize();
    ASSERT_EQ(installed, orvNoError) << messageOf(installed);
  }
};

TEST_F(OrvAreaCapability, TakesTheMappedFileAndItsTriageLimits) {
  OrvAreaCapabilityImpl impl(nullptr, frame);
  ASSERT_EQ(impl.getError(), orvNoError) << messageOf(impl.getError());
  EXPECT_EQ(impl.triageParameters.m_maxFleshAdjust, 50);
  EXPECT_EQ(impl.parameterFilePath, areaFolder() + "\\re.txt");
  // The count is taken before the second object below exists, so it covers just the first one.
  EXPECT_EQ(OrvAreaCapabilityImpl::instanceCount(), 1);
  // A constructor cannot return an error, so the failure for an empty scene pointer is kept in the
  // object and read with getError().
  OrvAreaCapabilityImpl orphan(nullptr, OrvScenePtr());
  EXPECT_EQ(messageOf(orphan.getError()),
            "Function: OrvAreaCapabilityImpl::OrvAreaCapabilityImpl: Scene does not belong to an order.");
}

TEST_F(OrvAreaCapability, MinimumSizeComesFromTheContextOnlyWhenBothArePositive) {
  OrvAreaCapabilityImpl impl(nullptr, frame);
  OrvSceneContextPtr context;
  frame->getSceneContext(context);
  // A width of 0 next to a height of 200 changes nothing and the width stays 856; once the width
  // is 100, both values are taken together.
  const std::int32_t zero = 0, width = 100, height = 200;
  context->insert("minArea4BaseWidth", 4, &zero, true);
  context->insert("minArea4BaseHeight", 4, &height, true);
  ASSERT_EQ(impl.setParameters(context), orvNoError);
  EXPECT_EQ(impl.minArea4BaseWidth, 856);
  context->insert("minArea4BaseWidth", 4, &width, true);
  ASSERT_EQ(impl.setParameters(context), orvNoError);
  EXPECT_EQ(impl.minArea4BaseWidth, 100);
  EXPECT_EQ(impl.minArea4BaseHeight, 200);
}

TEST_F(OrvAreaCapability, SizeCheckAcceptsEitherOrientation) {
  OrvAreaCapabilityImpl impl(nullptr, frame);
  std::vector<orvPixel_t> samples;
  // 1500 by 856 passes against a minimum of 856 by 1500, because the sides may be swapped.
  OrvImageData turned = image(1500, 856, samples);
  EXPECT_EQ(impl.setAnalysisImage(&turned, false), orvNoError);
  // One column short of the minimum. This call passes true for balanced, so the unbalanced state
  // checked below shows that a refused image leaves the flag alone as well.
  OrvImageData small = image(855, 1500, samples);
  EXPECT_EQ(messageOf(impl.setAnalysisImage(&small, true)),
            "Function: OrvAreaCapabilityImpl::setAnalysisImage: Image dimensions (855,1500) is not 4Base or larger "
            "(856,1500)");
  // The image set before stays set, unbalanced.
  EXPECT_EQ(impl.isAnalysisImageSet, 1);
  EXPECT_EQ(impl.isBalanced, 0);
  OrvImageData stride = image(856, 1500, samples);
  // The size is large enough here, so it is the stride that gets the image refused.
  stride.lineStride = 4;
  EXPECT_EQ(messageOf(impl.setAnalysisImage(&stride, true)),
            "Function: OrvAreaCapabilityImpl::setAnalysisImage: Line stride 4 is not 0");
}

TEST_F(OrvAreaCapability, ShiftsMoveAreasOwnCopyOnceAndClampTheCodes) {
  for (const std::int16_t shift : {std::int16_t(10), std::int16_t(-10)}) {
    // Each shift needs a fresh object, since an image that has been balanced is not shifted again.
    OrvAreaCapabilityImpl impl(nullptr, frame);
    std::vector<orvPixel_t> samples;
    OrvImageData data = image(856, 1500, samples);
    // Codes sit on both sides of the two clamping points. With +10, 4085 lands on 4095 and 4090 is
    // held there; with -10, 10 lands on 0 and 5 is held there.
    const std::vector<orvPixel_t> codes = {0, 5, 10, 11, 2000, 4084, 4085, 4090, 4095};
    std::copy(codes.begin(), codes.end(), samples.begin());
    const std::vector<orvPixel_t> original = samples;
    ASSERT_EQ(impl.setAnalysisImage(&data, false), orvNoError);
    // Only the first of the three shifts is non-zero, and the codes compared below are the leading
    // samples, which take that shift.
    ASSERT_EQ(impl.applyBalanceShifts(shift, 0, 0), orvNoError);
    EXPECT_EQ(samples, original) << "the scene's own image is never changed";
    std::vector<orvPixel_t> expected;
    for (orvPixel_t code : codes) expected.push_back(static_cast<orvPixel_t>(std::clamp(code + shift, 0, 4095)));
    EXPECT_EQ(std::vector<orvPixel_t>(impl.analysisImage.image, impl.analysisImage.image + codes.size()), expected);
    EXPECT_EQ(impl.isBalanced, 1);
    const orvPixel_t *shifted = impl.analysisImage.image;
    // The image is marked balanced by now, so this call reports success and changes nothing: code
    // 5 stays at 15 after +10, or at 0 after -10.
    ASSERT_EQ(impl.applyBalanceShifts(100, 100, 100), orvNoError);
    EXPECT_EQ(impl.analysisImage.image[1], shifted[1]);
    EXPECT_EQ(impl.analysisImage.image[1], expected[1]);
  }
}

TEST_F(OrvAreaCapability, ZeroShiftsOnlyMarkTheImageBalanced) {
  OrvAreaCapabilityImpl impl(nullptr, frame);
  std::vector<orvPixel_t> samples;
  OrvImageData data = image(856, 1500, samples);
  EXPECT_EQ(messageOf(impl.applyBalanceShifts(0, 0, 0)),
            "Function: OrvAreaCapabilityImpl::applyBalanceShifts: Analyis image is not set");
  ASSERT_EQ(impl.setAnalysisImage(&data, false), orvNoError);
  ASSERT_EQ(impl.applyBalanceShifts(0, 0, 0), orvNoError);
  // The same pointer as the scene's samples means that no copy was made, as there was nothing to
  // shift.
  EXPECT_EQ(impl.analysisImage.image, samples.data());
  EXPECT_EQ(impl.isBalanced, 1);
}

TEST_F(OrvAreaCapability, AnalyzeNeedsASetAndBalancedImage) {
  OrvAreaCapabilityImpl impl(nullptr, frame);
  std::vector<orvPixel_t> samples;
  OrvImageData data = image(856, 1500, samples);
  ASSERT_EQ(impl.setAnalysisImage(&data, false), orvNoError);
  EXPECT_EQ(messageOf(impl.analyze(frame)), "Function: OrvAreaCapabiltyImpl::analyze: Analysis image is not balanced.");
  // A null image is accepted and takes the current one away, so the next analysis fails for want
  // of an image and no longer for want of balance.
  ASSERT_EQ(impl.setAnalysisImage(nullptr, false), orvNoError);
  EXPECT_EQ(messageOf(impl.analyze(frame)), "Function: OrvAreaCapabiltyImpl::analyze: Analysis image is not set.");
}

TEST_F(OrvAreaCapability, TriageVerdict) {
  OrvAreaCapabilityImpl impl(nullptr, frame);
  EXPECT_TRUE(impl.triageVerdict());
  impl.triageResults.m_flashFire = 0;
  EXPECT_FALSE(impl.triageVerdict());
  // Switching triage off lets the scene through even though the flash result just set would refuse
  // it.
  impl.triageEnabled = 0;
  EXPECT_TRUE(impl.triageVerdict());
  impl.triageEnabled = 1;
  // Fresh results clear the flash refusal, so the next verdict depends on the flesh adjustment
  // alone; 51 is one above the installed limit of 50.
  impl.triageResults = OrvTriageResults();
  impl.triageResults.m_fleshAdjust = 51;
  EXPECT_FALSE(impl.triageVerdict());
  // The adjustment goes back to the limit itself before the probability is lowered, so the value
  // refused above is no longer in play.
  impl.triageResults.m_fleshAdjust = 50;
  impl.triageResults.m_probFlesh = 0.69f;
  EXPECT_FALSE(impl.triageVerdict());
}

TEST_F(OrvAreaCapability, ExportsTheAreaPackWithTheDetectionFlag) {
  OrvAreaCapabilityImpl impl(nullptr, frame);
  impl.imageName = "frame 1";
  ASSERT_EQ(impl.setExportDetectionFlag(true), orvNoError);
  OrvCapabilityParameterPackPtr pack;
  ASSERT_EQ(impl.exportPack(pack), orvNoError);
  ASSERT_TRUE(pack);
  EXPECT_EQ(pack->getName(), "area");
  OrvOperandPtr operand;
  ASSERT_EQ(pack->getNthOperand(0, operand), orvNoError);
  // The cast pointer shares the object owned by operand, so operand has to stay alive while area
  // is used.
  auto *area = dynamic_cast<OrvAreaOperand *>(operand.get());
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->exportDetectionFlag, 1);
  EXPECT_EQ(area->key, "area-default");
  EXPECT_EQ(area->imageName, "frame 1");
  EXPECT_EQ(area->dpiDirectoryPath, areaFolder());
  EXPECT_TRUE(area->defects.empty());
  // The operand keeps its parameter set alive past the installation.
  OrvAreaCapabilityImpl::clearDpis();
  // Reading through the operand after clearDpis() works because the operand holds its own
  // reference to the parameter set.
  EXPECT_EQ(area->reParameters->MakeTemplates, -1);
}

}  // namespace orv_area_capability_impl_test
