// AREA corrections: their print form, the automatic accessors, the defect
// records an export makes of them, the eye stages' failure, and the facade
// around an implementation that holds some.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "OrvAreaCapability.h"
#include "OrvAreaCorrection.h"
#include "OrvAreaFixture.h"
#include "OrvAreaOperand.h"
#include "RE_Candidate.h"
#include "RE_SkinRegion.h"
#include "orvAreaDefects.h"
#include "orvAreaGrowEye.h"
#include "failing_allocations.h"
#include "orvNoError.h"

namespace orv_area_correction_test {

// Gives the printed form as a string, so that tests can compare it whole or search it.
std::string printed(const OrvAreaCorrection &correction) {
  std::ostringstream text;
  correction.print(text);
  return text.str();
}

TEST(OrvAreaCorrection, AFreshCorrectionPrintsAutomaticUncancelledAndEmpty) {
  const OrvAreaCorrection correction;
  ASSERT_TRUE(correction.hasImpl());
  // The whole text is compared, trailing blanks and indentation included, so a change to the print
  // format has to be repeated here.
  EXPECT_EQ(printed(correction),
            "Begin OrvAreaCorrection \n"
            "  is automatic \n"
            "  is not canceled \n"
            "  rectangle=[(0, 0), (0, 0)]\n"
            "  left correction is not canceled\n"
            "    level=0\n"
            "    rectangle=[(0, 0), (0, 0)]\n"
            "    seed (0,0) \n"
            "    facePrescale=1\n"
            "    Ysigma=0\n"
            "    Hsigma=0\n"
            "    SatSsigma=0\n"
            "    Size=0\n"
            "  right correction is not canceled\n"
            "    level=0\n"
            "    rectangle=[(0, 0), (0, 0)]\n"
            "    seed (0,0) \n"
            "    facePrescale=1\n"
            "    Ysigma=0\n"
            "    Hsigma=0\n"
            "    SatSsigma=0\n"
            "    Size=0\n"
            "Severity indicator is NULL\n"
            "End OrvAreaCorrection\n");
}

TEST(OrvAreaCorrection, OnlyAutomaticCorrectionsAnswerForTheirEyes) {
  OrvAreaCorrection correction;
  correction.impl()->rightCancelled = 1;
  correction.impl()->leftLevel = 0.25f;
  // The starting values differ from the expected answers, so an accessor that returned success
  // without writing its outputs would be caught.
  bool left = true, right = false;
  float leftLevel = -1.0f, rightLevel = -1.0f;
  ASSERT_EQ(correction.getAutomaticIsCanceled(left, right), orvNoError);
  ASSERT_EQ(correction.getAutomaticCorrectionLevels(leftLevel, rightLevel), orvNoError);
  EXPECT_FALSE(left);
  EXPECT_TRUE(right);
  EXPECT_EQ(leftLevel, 0.25f);
  EXPECT_EQ(rightLevel, 0.0f);

  // Clearing the flag turns this into a manual correction. Both accessors then return an error
  // with code 1 that names the function and the reason, where they answered before.
  correction.impl()->automatic = 0;
  const OrvErrorPtr cancelled = correction.getAutomaticIsCanceled(left, right);
  const OrvErrorPtr levels = correction.getAutomaticCorrectionLevels(leftLevel, rightLevel);
  ASSERT_NE(cancelled, orvNoError);
  ASSERT_NE(levels, orvNoError);
  EXPECT_EQ(cancelled->getCode(), 1u);
  EXPECT_NE(std::string(cancelled->getMessage()).find("OrvAreaCorrectionImpl::getAutomaticIsCanceled"), std::string::npos);
  EXPECT_NE(std::string(cancelled->getMessage()).find("Correction is not an automatically detected one"), std::string::npos);
  EXPECT_NE(std::string(levels->getMessage()).find("OrvAreaCorrectionImpl::getAutomaticCorrectionLevels"), std::string::npos);
  // A manual correction prints neither eye block.
  EXPECT_EQ(printed(correction).find("left correction"), std::string::npos);
}

// Corrections whose correctors are bound to hand-made eye records, as an
// analysis leaves them.
class OrvAreaDefects : public ::testing::Test {
 protected:
  OrvAreaDefects() {
    // These values belong to the skin region and are shared by the eyes of every correction made
    // here, so the export test expects them in each record.
    region.face.yhs[0] = 0.5;
    region.face.yhs[1] = 0.1;
    region.face.yhs[2] = 0.3;
    region.interEyeDistance = 42.0;
    region.score = 0.8;
  }
  // Makes a correction with two eyes at the given columns, both bound to the common skin region.
  // The eye records stay with the fixture, and the correctors are handed plain pointers to them.
  OrvAreaCorrectionPtr correction(std::int16_t leftX, std::int16_t rightX) {
    OrvAreaCorrectionPtr made(new OrvAreaCorrection());
    eyes.push_back(std::make_unique<RE_Candidate>());
    // The reference names the heap object and not the vector's slot, so it stays valid when the
    // next push_back moves the slots.
    RE_Candidate &left = *eyes.back();
    eyes.push_back(std::make_unique<RE_Candidate>());
    RE_Candidate &right = *eyes.back();
    for (RE_Candidate *eye : {&left, &right}) {
      // The fractions here and in the left column are dropped in the exported record: 120.6
      // becomes 120 and 100.7 becomes 100, where rounding would give 121 and 101.
      eye->center[1] = 120.6;
      eye->detectionImageSize[0] = 800;
      eye->detectionImageSize[1] = 600;
      eye->yhs[0] = 0.2;
      eye->sigmaYhs[2] = 0.05;
      eye->size = 30.0;
      eye->score2 = 0.9;
      eye->number = 3;
    }
    left.center[0] = leftX + 0.7;
    right.center[0] = rightX;
    made->impl()->leftCorrector.Set_Defect(nullptr, &left, &region, nullptr);
    made->impl()->rightCorrector.Set_Defect(nullptr, &right, &region, nullptr);
    made->impl()->facePrescale = 0.5;
    return made;
  }

  // The region and the eye records are fixture members, so they outlive the corrections that a
  // test body holds as locals and that point to them.
  RE_SkinRegion region;
  std::vector<std::unique_ptr<RE_Candidate>> eyes;
};

TEST_F(OrvAreaDefects, EyesNotWithdrawnBecomeRecordsLeftBeforeRight) {
  const std::vector<OrvAreaCorrectionPtr> corrections{correction(100, 140), correction(500, 540)};
  // Only the first left eye gets a level; the zero expected of its right neighbour shows that
  // levels are not shared within a correction.
  corrections[0]->impl()->leftLevel = 0.75f;
  const std::vector<OrvAreaDefect> defects = orvAreaDefects(corrections);
  ASSERT_EQ(defects.size(), 4u);
  const std::int16_t columns[] = {100, 140, 500, 540};
  for (std::size_t i = 0; i < defects.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(defects[i].centerX, columns[i]);
    EXPECT_EQ(defects[i].centerY, 120);
    // Records alternate left and right within each correction, so even positions have type 0 for
    // left and odd ones type 1 for right.
    EXPECT_EQ(defects[i].defectType, static_cast<std::int32_t>(i % 2));
    EXPECT_EQ(defects[i].imageWidth, 800);
    EXPECT_EQ(defects[i].imageHeight, 600);
    EXPECT_EQ(defects[i].defectY, 0.2);
    EXPECT_EQ(defects[i].satSigma, 0.05);
    EXPECT_EQ(defects[i].defectSize, 30.0);
    EXPECT_EQ(defects[i].defectScore, 0.9);
    EXPECT_EQ(defects[i].candidateNumber, 3);
    EXPECT_EQ(defects[i].skinY, 0.5);
    EXPECT_EQ(defects[i].skinSat, 0.3);
    EXPECT_EQ(defects[i].interEyeDistance, 42.0);
    EXPECT_EQ(defects[i].resultScore, 0.8);
    EXPECT_EQ(defects[i].facePrescale, 0.5);
    // Without a severity indicator the record keeps its initial values.
    EXPECT_EQ(defects[i].indicatorAverageDefectSize, 1.0);
    EXPECT_EQ(defects[i].indicatorScore, -1.0);
  }
  EXPECT_EQ(defects[0].correctionLevel, 0.75);
  EXPECT_EQ(defects[1].correctionLevel, 0.0);
}

TEST_F(OrvAreaDefects, WithdrawnEyesAndCorrectionsGiveNoRecords) {
  struct Case {
    bool cancelled, leftCancelled, rightCancelled;
    std::vector<std::int32_t> types;
  };
  // Each case lists the eye types expected to remain. Cancelling the right eye leaves type 0 and
  // cancelling the left leaves type 1, while cancelling the correction itself removes both
  // although neither eye is marked.
  const Case cases[] = {{false, false, true, {0}}, {false, true, false, {1}}, {false, true, true, {}},
                        {true, false, false, {}}};
  for (const Case &c : cases) {
    OrvAreaCorrectionPtr made = correction(100, 140);
    made->impl()->cancelled = c.cancelled ? 1 : 0;
    made->impl()->leftCancelled = c.leftCancelled ? 1 : 0;
    made->impl()->rightCancelled = c.rightCancelled ? 1 : 0;
    std::vector<std::int32_t> types;
    for (const OrvAreaDefect &defect : orvAreaDefects({made})) types.push_back(defect.defectType);
    EXPECT_EQ(types, c.types) << c.cancelled << c.leftCancelled << c.rightCancelled;
  }
}

TEST_F(OrvAreaDefects, TheOperandFromCorrectionsCountsTheirEyes) {
  OrvAreaOperand operand(OrvObjectPtr(), OrvObjectPtr(), {correction(100, 140), correction(500, 540)}, false,
                               nullptr, 800, 600, "re.txt", "area", "area-default", "frame");
  // Two corrections with two eyes each give four records. The printed "Number of corrections" is
  // this count of eyes and not the number of correction objects.
  EXPECT_EQ(operand.defects.size(), 4u);
  std::ostringstream text;
  operand.print(text);
  EXPECT_NE(text.str().find("  Number of corrections = 4\n"), std::string::npos);
}

TEST(OrvAreaGrowEye, AnEyeWhoseWindowCannotBeCutIsLeftUncorrectedAndSaid) {
  // All the objects are default-made, and the empty picture is enough to make the cut fail.
  RE_Correct<std::int16_t> corrector;
  JImage16 picture;  // nothing to cut from
  RE_Candidate eye;
  RE_SkinRegion region;
  RE_Parameters set;
  ::testing::internal::CaptureStdout();
  const bool grown = orvAreaGrowEye(corrector, picture, eye, region, set, 3, "left");
  // Fetching the text also ends the capture, so it is done before the expectations, whose own
  // messages then reach the normal output.
  const std::string said = ::testing::internal::GetCapturedStdout();
  EXPECT_FALSE(grown);
  // The corrector is bound to the eye even though growing failed, so later code can still reach
  // the candidate through it.
  EXPECT_EQ(corrector.candidate, &eye);
  EXPECT_NE(said.find("AREA could not locate the left eye of skin region 3"), std::string::npos) << said;
}

// Gives each test an acquired capability for the scene, with one parameter file installed. Tests
// use the facade's own calls and reach the implementation through body() to set up states
// directly.
class OrvAreaFacade : public orv_area_testing::OrvAreaFixture {
 protected:
  void SetUp() override {
    OrvAreaFixture::SetUp();
    areaFile("a.dpi", "area-default", "MAX_FLESH_ADJUST = 50\n");
    mapping();
    const OrvErrorPtr installed = OrvAreaCapability::initialize();
    ASSERT_EQ(installed, orvNoError) << messageOf(installed);
    // acquire() hands back the capability through its last argument. Its return value and the
    // capability's own stored error are checked separately, since either can report a failure.
    ASSERT_EQ(OrvAreaCapability::acquire(frame, "area", capability), orvNoError);
    ASSERT_TRUE(capability);
    ASSERT_EQ(capability->getError(), orvNoError) << messageOf(capability->getError());
  }
  void TearDown() override {
    // The capability is released before the base fixture is taken down, so it does not outlive the
    // surroundings it was made in.
    capability = OrvAreaCapabilityPtr();
    OrvAreaFixture::TearDown();
  }
  OrvAreaCapabilityPtr capability;
};

TEST_F(OrvAreaFacade, AnalysesOnlyWithAnImageAndMarksEvenAFailedAnalysis) {
  // Without an image the analysis is skipped: the call succeeds, and the capability is not marked
  // as analysed.
  EXPECT_EQ(capability->analyze(frame), orvNoError);
  EXPECT_FALSE(capability->isAnalysisComplete);
  const OrvErrorPtr noImage = capability->setIsAnalysisImageFlag(1);
  ASSERT_NE(noImage, orvNoError);
  EXPECT_NE(std::string(noImage->getMessage()).find("Analyis image is not set"), std::string::npos);

  std::vector<orvPixel_t> samples;
  const OrvImageData image = OrvAreaFixture::image(1500, 856, samples);
  // The image is set on the implementation and declared unbalanced, which gets the analysis past
  // the missing-image case and makes it fail at the balance check.
  ASSERT_EQ(capability->body()->setAnalysisImage(&image, false), orvNoError);
  const OrvErrorPtr unbalanced = capability->analyze(frame);
  ASSERT_NE(unbalanced, orvNoError);
  EXPECT_NE(std::string(unbalanced->getMessage()).find("Analysis image is not balanced."), std::string::npos);
  // The mark records that an analysis was attempted and not that it succeeded;
  // invalidateAnalysis() below takes it away again, together with the image.
  EXPECT_TRUE(capability->isAnalysisComplete);
  EXPECT_EQ(capability->invalidateAnalysis(), orvNoError);
  EXPECT_FALSE(capability->isAnalysisComplete);
  EXPECT_FALSE(capability->hasAnalysisImage());
}

TEST_F(OrvAreaFacade, CountsCorrectionsNotCancelled) {
  // Starting from -1 shows that the count is written even when there are no corrections and the
  // answer is false.
  std::int32_t count = -1;
  EXPECT_FALSE(capability->hasCorrections());
  EXPECT_FALSE(capability->hasActiveCorrections(&count));
  EXPECT_EQ(count, 0);
  capability->body()->corrections.push_back(OrvAreaCorrectionPtr(new OrvAreaCorrection()));
  capability->body()->corrections.push_back(OrvAreaCorrectionPtr(new OrvAreaCorrection()));
  // One of the two is cancelled, so the count is 1. A cancelled correction still counts for
  // hasCorrections(), which asks only whether the list holds something.
  capability->body()->corrections[1]->impl()->cancelled = 1;
  EXPECT_TRUE(capability->hasCorrections());
  EXPECT_TRUE(capability->hasActiveCorrections(&count));
  EXPECT_EQ(count, 1);
  capability->body()->corrections[0]->impl()->cancelled = 1;
  // The count is optional: a null pointer asks for the yes or no alone.
  EXPECT_FALSE(capability->hasActiveCorrections(nullptr));
}

TEST_F(OrvAreaFacade, KeepsTriageResultsAndTheOperandFlag) {
  OrvTriageResults results;
  // A zero flash result is enough for triage to refuse the run, as the facade reports below.
  results.m_flashFire = 0;
  EXPECT_TRUE(capability->setTriageResults(&results));
  EXPECT_FALSE(capability->triageAllowsRun());
  OrvTriageResults read;
  EXPECT_EQ(capability->getTriageResults(&read), orvNoError);
  EXPECT_EQ(read.m_flashFire, 0);
  // Null puts the results back to their initial, passing state and still returns true.
  EXPECT_TRUE(capability->setTriageResults(nullptr));
  EXPECT_TRUE(capability->triageAllowsRun());
  // A null destination is accepted without an error.
  EXPECT_EQ(capability->getTriageResults(nullptr), orvNoError);

  EXPECT_FALSE(capability->getOperandFlag());
  EXPECT_EQ(capability->setOperandFlag(true), orvNoError);
  EXPECT_TRUE(capability->getOperandFlag());
  capability->setParameterFilePath("other.txt");
  OrvCapabilityParameterPackPtr pack;
  ASSERT_EQ(capability->exportPack(pack), orvNoError);
  OrvOperandPtr operand;
  ASSERT_EQ(pack->getNthOperand(0, operand), orvNoError);
  const auto *area = dynamic_cast<OrvAreaOperand *>(operand.get());
  ASSERT_NE(area, nullptr);
  // The operand flag set on the facade comes out as the detection flag of the exported operand.
  EXPECT_EQ(area->exportDetectionFlag, 1);
  // Nothing has been analysed, so the operand carries neither defects nor results, yet the export
  // succeeds.
  EXPECT_TRUE(area->defects.empty());
  EXPECT_FALSE(area->results);
}

TEST_F(OrvAreaFacade, PrintsTheImplementationBetweenItsOwnLines) {
  std::ostringstream text;
  capability->print(text);
  const std::string dump = text.str();
  // rfind with position 0 can match only at the very start, so a result of 0 means that the dump
  // begins with this text.
  EXPECT_EQ(dump.rfind("#Begin OrvAreaCapability Version = 04.00\nOrvAreaCapability data\n\n", 0), 0u);
  EXPECT_NE(dump.find("  RE_Results pointer is NULL!\n"), std::string::npos);
  // The closing text is 25 characters long, counting the newline at each end and the blank before
  // the last one.
  EXPECT_EQ(dump.substr(dump.size() - 25), "\n#End OrvAreaCapability \n");
}

TEST_F(OrvAreaFacade, TerminateDropsTheInstalledFiles) {
  // The capability from the set-up is still held here; only new ones are affected, because the
  // default key no longer finds an installed file.
  OrvAreaCapability::terminate();
  OrvAreaCapabilityPtr later;
  const OrvErrorPtr error = OrvAreaCapability::acquire(frame, "area 2", later);
  ASSERT_NE(error, orvNoError);
  EXPECT_EQ(messageOf(error), "Function: OrvAreaCapabilityImpl::setParameters: Can't find AREA DPI, key=area-default");
  // After a failed acquire the caller's pointer stays empty, so the reason has to be taken from
  // the returned error.
  EXPECT_FALSE(later);
}

TEST_F(OrvAreaFacade, WithoutAnImplementationTheAccessorsAnswerAsIfNothingWereSet) {
  // Allocations of exactly this size now fail, so the facade itself is created but its
  // implementation is not. The size is set back to 0 straight after the constructor, before other
  // code can allocate.
  korvel::testing::failingAllocationSize = sizeof(OrvAreaCapabilityImpl);
  const OrvAreaCapabilityPtr bare(new OrvAreaCapability(frame, "area 3"));
  korvel::testing::failingAllocationSize = 0;
  ASSERT_EQ(bare->body(), nullptr);
  // The constructor keeps the failure as error 202, and the calls below that need an
  // implementation return this same error.
  ASSERT_NE(bare->getError(), orvNoError);
  EXPECT_EQ(bare->getError()->getCode(), 202u);
  EXPECT_EQ(messageOf(bare->getError()),
            "Function: OrvAreaCapability::OrvAreaCapability: Failed in 'new OrvAreaCapabilityImpl'.");

  // analyze() is an exception: it succeeds and does nothing, just as it does when no image is set.
  EXPECT_EQ(bare->analyze(frame), orvNoError);
  EXPECT_FALSE(bare->isAnalysisComplete);
  OrvCapabilityParameterPackPtr pack;
  EXPECT_EQ(bare->exportPack(pack), bare->getError());
  EXPECT_EQ(bare->applyBalanceShifts(1, 2, 3), bare->getError());
  EXPECT_EQ(bare->setIsAnalysisImageFlag(1), bare->getError());
  EXPECT_EQ(bare->setOperandFlag(true), bare->getError());
  OrvTriageResults results;
  EXPECT_EQ(bare->getTriageResults(&results), bare->getError());
  EXPECT_FALSE(bare->setTriageResults(nullptr));
  EXPECT_FALSE(bare->isAnalysisImageBalanced());
  EXPECT_FALSE(bare->hasAnalysisImage());
  EXPECT_EQ(bare->getAreaImage(), nullptr);
  // Without an implementation triage refuses the run, whereas a fresh implementation allows it.
  EXPECT_FALSE(bare->triageAllowsRun());
  EXPECT_FALSE(bare->hasCorrections());
  // The 5 has to be overwritten with 0, so a caller never reads a stale count.
  std::int32_t count = 5;
  EXPECT_FALSE(bare->hasActiveCorrections(&count));
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(bare->getOperandFlag());
  // These setters return nothing, so without an implementation the values are dropped and the
  // calls need only return normally.
  bare->setParameterFilePath("x");
  bare->setImageName("y");
  EXPECT_EQ(bare->invalidateAnalysis(), orvNoError);
  std::ostringstream text;
  bare->print(text);
  // Only the facade's own first and last lines are printed, without the data heading that comes
  // before an implementation's part.
  EXPECT_EQ(text.str(), "#Begin OrvAreaCapability Version = 04.00\n#End OrvAreaCapability \n");
}

}  // namespace orv_area_correction_test
