// The AREA capability's own analysis route over the shipped red-eye data
// and the face verifier the build trained: a scene's analysis image in,
// one correction per red-eye pair out, and the "area" pack the facade
// exports from them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <vector>

#include "OrvAreaCapability.h"
#include "OrvAreaCapabilityImpl.h"
#include "OrvAreaOperand.h"
#include "OrvSceneOfOrderFixture.h"
#include "orvNoError.h"
#include "redeyePortrait.h"

namespace orv_area_analysis_test {

// Lays out an installed data folder for the capability and owns the samples that the images under
// test point into.
class OrvAreaAnalysis : public orv_testing::OrvSceneOfOrderFixture {
 protected:
  OrvAreaAnalysis() : OrvSceneOfOrderFixture("area") {}

  void SetUp() override {
    // The base comes first: the folder and the frame used below are inherited from it.
    OrvSceneOfOrderFixture::SetUp();
    namespace fs = std::filesystem;
    const fs::path folder = dir.path() / "install" / "dataPathItems" / "area";
    fs::copy(fs::path(KORVEL_AREA_ASSETS), folder, fs::copy_options::recursive);
    // Goes into the redeye folder, which the copy above has to bring first, as fs::copy makes only
    // the last directory of its target.
    fs::copy(fs::path(KORVEL_FACE_DATA_DIR) / "S2", folder / "redeye" / "S2", fs::copy_options::recursive);
    // Called once the data files are in place.
    const OrvErrorPtr installed = OrvAreaCapability::initialize();
    ASSERT_EQ(installed, orvNoError) << messageOf(installed);
    // The synthetic portraits are smaller than a 4Base scan.
    OrvSceneContextPtr context;
    ASSERT_EQ(frame->getSceneContext(context), orvNoError);
    const std::int32_t width = 600, height = 800;
    context->insert("minArea4BaseWidth", 4, &width, true);
    context->insert("minArea4BaseHeight", 4, &height, true);
  }
  void TearDown() override {
    // Reverse order of SetUp: the capability ends while the base fixture still stands.
    OrvAreaCapability::terminate();
    OrvSceneOfOrderFixture::TearDown();
  }

  // The picture's planes one after another, as a scene's analysis image.
  OrvImageData analysisImage(const JImage16 &picture) {
    // The image returned does not own its samples but points into this vector, so a further call
    // overwrites the picture behind an image handed out before. An 800 by 600 picture takes
    // 1440000 entries.
    samples.clear();
    for (std::int32_t plane = 1; plane <= 3; ++plane)
      for (std::int32_t y = 1; y <= picture.height; ++y)
        for (std::int32_t x = 1; x <= picture.width; ++x)
          samples.push_back(static_cast<orvPixel_t>(picture.at(x, y, plane)));
    OrvImageData data;
    data.metric = ORV_ROM12;
    data.layout = ORV_BAND_INTERLEAVED;
    data.packing = ORV_SINGLE_16;
    data.width = picture.width;
    data.height = picture.height;
    data.nBands = 3;
    data.bitsPerPixel = 12;
    // Taken after the last push_back, since growth of the vector could move the buffer.
    data.image = samples.data();
    return data;
  }

  // A slightly tilted, fairly light face without distractors. At an eye distance of 40 the tilt of
  // 0.03 puts the left pupil about 0.6 pixels above the midpoint and the right one as much below
  // it.
  static RedeyeFace face(double x, double y, double eyeDistance, bool red) {
    RedeyeFace f;
    f.centerX = x;
    f.centerY = y;
    f.eyeDistance = eyeDistance;
    f.tilt = 0.03;
    f.tone = 1;
    f.redEyes = red;
    return f;
  }

  std::vector<orvPixel_t> samples;
};

// Whether a defect record lies within 2 pixels of (x, y).
::testing::AssertionResult near(const OrvAreaDefect &defect, double x, double y) {
  // Checks each axis on its own, so the accepted area is a square of 4 by 4 pixels, not a circle.
  if (std::abs(defect.centerX - x) <= 2.0 && std::abs(defect.centerY - y) <= 2.0)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "defect at (" << defect.centerX << ", " << defect.centerY
                                       << "), eye at (" << x << ", " << y << ")";
}

// Follows one scene from its samples to the exported operand. The pupils are drawn at about (380,
// 249.4) and (420, 250.6).
TEST_F(OrvAreaAnalysis, APortraitWithTwoRedEyesGivesOneCorrectionOnBothEyes) {
  RedeyeRandom random(101);
  std::vector<RedeyeEyes> truth;
  const std::unique_ptr<JImage16> picture = renderPortrait(800, 600, {face(400, 250, 40, true)}, random, &truth);
  const OrvImageData image = analysisImage(*picture);
  // A real copy, because the image handed to the capability points at the fixture's vector itself.
  const std::vector<orvPixel_t> before = samples;
  OrvAreaCapabilityImpl impl(nullptr, frame);
  ASSERT_EQ(impl.getError(), orvNoError) << messageOf(impl.getError());
  ASSERT_EQ(impl.setAnalysisImage(&image, true), orvNoError);
  const OrvErrorPtr analysed = impl.analyze(frame);
  ASSERT_EQ(analysed, orvNoError) << messageOf(analysed);

  ASSERT_EQ(impl.corrections.size(), 1u);
  // Starts at -1 so that the count checked below must have been written by the call.
  std::int32_t active = -1;
  EXPECT_TRUE(impl.countActiveCorrections(&active));
  EXPECT_EQ(active, 1);
  // Refers to an object held through the corrections, so it is not to be used after clearResults()
  // below.
  const OrvAreaCorrectionImpl &correction = *impl.corrections[0]->impl();
  EXPECT_TRUE(correction.automatic);
  EXPECT_FALSE(correction.cancelled);
  EXPECT_FALSE(correction.leftCancelled);
  EXPECT_FALSE(correction.rightCancelled);
  ASSERT_NE(correction.indicator, nullptr);
  // Seeds and windows are fractions of the analysed image, the pair's
  // rectangle holding both eyes' windows.
  const RedeyeEyes &eyes = truth[0];
  // The truth is in pixels and the seeds are fractions, hence the divisions; 3.0 / 800.0 allows an
  // error of 3 pixels.
  EXPECT_NEAR(correction.seedX, eyes.leftX / 800.0, 3.0 / 800.0);
  EXPECT_NEAR(correction.seedY, eyes.leftY / 600.0, 3.0 / 600.0);
  EXPECT_NEAR(correction.rightSeedX, eyes.rightX / 800.0, 3.0 / 800.0);
  EXPECT_NEAR(correction.rightSeedY, eyes.rightY / 600.0, 3.0 / 600.0);
  for (const OrvAreaRect *window : {&correction.leftRectangle, &correction.rightRectangle}) {
    EXPECT_LT(window->left, window->right);
    // In these rectangles top is the larger value, so the vertical checks run opposite to the
    // horizontal ones.
    EXPECT_GT(window->top, window->bottom);
    EXPECT_GE(window->left, correction.rectangle.left);
    EXPECT_LE(window->right, correction.rectangle.right);
    EXPECT_LE(window->top, correction.rectangle.top);
    EXPECT_GE(window->bottom, correction.rectangle.bottom);
  }
  EXPECT_LT(correction.leftRectangle.left, eyes.leftX / 800.0);
  EXPECT_GT(correction.leftRectangle.right, eyes.leftX / 800.0);
  EXPECT_GT(correction.leftSize, 0.0);
  EXPECT_GT(correction.rightSize, 0.0);
  // Trial corrections work on the correctors' windows: the scene's samples
  // stay as they were.
  EXPECT_TRUE(samples == before);

  OrvCapabilityParameterPackPtr pack;
  ASSERT_EQ(impl.exportPack(pack), orvNoError);
  OrvOperandPtr operand;
  ASSERT_EQ(pack->getNthOperand(0, operand), orvNoError);
  // The operand pointer keeps ownership; this raw pointer is good only while that one holds the
  // object.
  const auto *area = dynamic_cast<OrvAreaOperand *>(operand.get());
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->detectImageWidth, 800);
  EXPECT_EQ(area->detectImageHeight, 600);
  // One correction gives two defects, the left eye first, with centres in pixels of the detection
  // image instead of fractions.
  ASSERT_EQ(area->defects.size(), 2u);
  EXPECT_EQ(area->defects[0].defectType, 0);
  EXPECT_EQ(area->defects[1].defectType, 1);
  EXPECT_TRUE(near(area->defects[0], eyes.leftX, eyes.leftY));
  EXPECT_TRUE(near(area->defects[1], eyes.rightX, eyes.rightY));
  for (const OrvAreaDefect &defect : area->defects) {
    EXPECT_EQ(defect.imageWidth, 800);
    EXPECT_EQ(defect.imageHeight, 600);
    // The indicator score and the prescale belong to the pair, so both defects carry the same
    // values.
    EXPECT_EQ(defect.indicatorScore, correction.indicator->score);
    EXPECT_EQ(defect.facePrescale, correction.facePrescale);
    EXPECT_GT(defect.interEyeDistance, 0.0);
  }
  // The regions stay alive with the operand after the capability moved on.
  EXPECT_TRUE(area->results);
  impl.clearResults();
  EXPECT_TRUE(impl.corrections.empty());
}

// Tries two temptations for the detector: a face with dark pupils, and red discs, some of them
// ringed with skin colour, without a face.
TEST_F(OrvAreaAnalysis, AScenesWithoutRedEyesGivesNoCorrection) {
  RedeyeRandom random(303);
  std::vector<std::unique_ptr<JImage16>> pictures;
  pictures.push_back(renderPortrait(800, 600, {face(400, 250, 40, false)}, random, nullptr));
  // Drawn from the same generator as the portrait, so its content depends on the portrait's draws.
  pictures.push_back(renderRedObjects(800, 600, random));
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const OrvImageData image = analysisImage(*pictures[i]);
    // A new object for each picture, so that no result of the first can carry over to the second.
    OrvAreaCapabilityImpl impl(nullptr, frame);
    ASSERT_EQ(impl.setAnalysisImage(&image, true), orvNoError);
    ASSERT_EQ(impl.analyze(frame), orvNoError) << i;
    EXPECT_TRUE(impl.corrections.empty()) << i;
    // The count is expected to be written as 0 even though the call returns false.
    std::int32_t active = -1;
    EXPECT_FALSE(impl.countActiveCorrections(&active));
    EXPECT_EQ(active, 0);
  }
}

// Analyses a red-eyed picture twice, then a dark-eyed one: the repeat must replace the one
// correction instead of adding a second, and a picture with nothing to correct must leave none.
TEST_F(OrvAreaAnalysis, TwoAnalysesInARowKeepOnlyTheSecondsCorrections) {
  RedeyeRandom random(101);
  // Same seed and face as in the first test, hence the same picture.
  const std::unique_ptr<JImage16> red = renderPortrait(800, 600, {face(400, 250, 40, true)}, random, nullptr);
  const std::unique_ptr<JImage16> plain = renderPortrait(800, 600, {face(400, 250, 40, false)}, random, nullptr);
  OrvAreaCapabilityImpl impl(nullptr, frame);
  OrvImageData image = analysisImage(*red);
  ASSERT_EQ(impl.setAnalysisImage(&image, true), orvNoError);
  ASSERT_EQ(impl.analyze(frame), orvNoError);
  ASSERT_EQ(impl.corrections.size(), 1u);
  ASSERT_EQ(impl.analyze(frame), orvNoError);
  EXPECT_EQ(impl.corrections.size(), 1u);
  // Refills the vector the earlier image points into, so the image is set anew before the next
  // analysis.
  image = analysisImage(*plain);
  ASSERT_EQ(impl.setAnalysisImage(&image, true), orvNoError);
  ASSERT_EQ(impl.analyze(frame), orvNoError);
  EXPECT_TRUE(impl.corrections.empty());
}

// Goes through the public object from acquiring it to invalidation, checking its state between the
// steps, where the tests above drive the implementation directly.
TEST_F(OrvAreaAnalysis, TheFacadeAnalysesAndExportsTheScene) {
  RedeyeRandom random(101);
  const std::unique_ptr<JImage16> picture = renderPortrait(800, 600, {face(400, 250, 40, true)}, random, nullptr);
  OrvAreaCapabilityPtr capability;
  ASSERT_EQ(OrvAreaCapability::acquire(frame, "area", capability), orvNoError);
  ASSERT_TRUE(capability);
  ASSERT_EQ(capability->getError(), orvNoError) << messageOf(capability->getError());
  OrvAreaCapabilityPtr again;
  // A second request with the same frame and name must return the existing object.
  ASSERT_EQ(OrvAreaCapability::acquire(frame, "area", again), orvNoError);
  EXPECT_EQ(again.get(), capability.get());

  // Without an analysis image nothing runs and nothing is marked analysed.
  EXPECT_EQ(capability->analyze(frame), orvNoError);
  EXPECT_FALSE(capability->isAnalysisComplete);
  EXPECT_FALSE(capability->hasCorrections());

  const OrvImageData image = analysisImage(*picture);
  // The false leaves the image marked as not balanced, unlike in the other tests, so that the
  // balance step can be seen to change it.
  ASSERT_EQ(capability->body()->setAnalysisImage(&image, false), orvNoError);
  EXPECT_TRUE(capability->hasAnalysisImage());
  // The capability refers to the fixture's samples without copying them, so they have to stay in
  // place while it uses the image.
  EXPECT_EQ(capability->getAreaImage()->image, image.image);
  EXPECT_FALSE(capability->isAnalysisImageBalanced());
  // Shifts of zero still have to turn the balanced state on.
  ASSERT_EQ(capability->applyBalanceShifts(0, 0, 0), orvNoError);
  EXPECT_TRUE(capability->isAnalysisImageBalanced());
  capability->setImageName("frame 1");
  ASSERT_EQ(capability->analyze(frame), orvNoError);
  EXPECT_TRUE(capability->isAnalysisComplete);
  EXPECT_TRUE(capability->hasCorrections());
  std::int32_t active = 0;
  EXPECT_TRUE(capability->hasActiveCorrections(&active));
  EXPECT_EQ(active, 1);

  OrvCapabilityParameterPackPtr pack;
  ASSERT_EQ(capability->exportPack(pack), orvNoError);
  EXPECT_EQ(pack->getName(), "area");
  OrvOperandPtr operand;
  ASSERT_EQ(pack->getNthOperand(0, operand), orvNoError);
  const auto *area = dynamic_cast<OrvAreaOperand *>(operand.get());
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->exportDetectionFlag, 0);
  EXPECT_EQ(area->imageName, "frame 1");
  EXPECT_EQ(area->defects.size(), 2u);

  std::ostringstream text;
  capability->print(text);
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // prefix test.
  EXPECT_EQ(text.str().rfind("#Begin OrvAreaCapability Version = 04.00\nOrvAreaCapability data\n", 0), 0u);
  EXPECT_NE(text.str().find("    [0] Begin OrvAreaCorrection \n"), std::string::npos);
  EXPECT_NE(text.str().find("  RE_Results array is non-null; Analysis ran in manual mode.\n"), std::string::npos);
  // 25 is the length of the expected closing text, both line ends included, so the two change
  // together.
  EXPECT_EQ(text.str().substr(text.str().size() - 25), "\n#End OrvAreaCapability \n");

  // Invalidation drops the image and the results.
  EXPECT_EQ(capability->invalidateAnalysis(), orvNoError);
  EXPECT_FALSE(capability->isAnalysisComplete);
  EXPECT_FALSE(capability->hasAnalysisImage());
  EXPECT_EQ(capability->getAreaImage(), nullptr);
  EXPECT_FALSE(capability->hasCorrections());
}

}  // namespace orv_area_analysis_test
