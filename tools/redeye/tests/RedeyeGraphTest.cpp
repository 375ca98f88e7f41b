// The advanced red-eye nodes and the area aggregate with the shipped data
// and the build's face tables, on synthetic portraits: detection finds the
// pair of red eyes, correction fed by it takes their red away, and the
// aggregate renders the same with detection in the graph or with the red
// eyes given.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "ImaAdvancedRedEyeCorrectionOperation.h"
#include "ImaAdvancedRedEyeDetectionOperation.h"
#include "OrvAreaOperand.h"
#include "OrvImaAreaAggregate.h"
#include "ShippedRedeyeSet.h"
#include "getAttributeValue.h"
#include "redEyeGraphFixtures.h"
#include "redeyePortrait.h"

namespace {

using namespace red_eye_graph_fixtures;

// Holds one shipped set for all tests of the suite, with helpers that make a portrait, measure the
// red left at its eyes and build a detection node. Operations receive a pointer to the set's
// parameters, so the set must outlive them. It is deleted only after the last test.
class RedeyeGraph : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { set = new ShippedRedeyeSet(); }
  static void TearDownTestSuite() {
    delete set;
    set = nullptr;
  }
  void SetUp() override { ASSERT_EQ(set->error, nullptr) << set->error; }

  // An 800 x 600 portrait of 12-bit samples, red eyes or not.
  static Buffer portrait(bool red, std::vector<RedeyeEyes> &truth) {
    RedeyeRandom random(101);
    RedeyeFace face;
    face.centerX = 400;
    face.centerY = 250;
    face.eyeDistance = 40;
    face.tilt = 0.05;
    face.tone = 1;
    face.redEyes = red;
    const std::unique_ptr<JImage16> picture = renderPortrait(800, 600, {face}, random, &truth);
    // Three interleaved 16-bit samples per pixel, which is why the copy below can index the bands
    // from the pixel's offset.
    Buffer buffer(new ImaRectBuffer(800, 600, 3, PixelInterleaved, ImaDataType(ImaDataType::Short)));
    // The picture counts columns, rows and bands from 1 and the buffer from 0: buffer pixel (0,
    // 0), band 0 comes from at(1, 1, 1).
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x)
        for (int b = 0; b < 3; ++b)
          reinterpret_cast<std::int16_t *>(buffer->data() + buffer->offsetOf(x, y))[b] = picture->at(x + 1, y + 1, b + 1);
    return buffer;
  }

  // Pixels within 5 of an eye (0-based picture coordinates from the
  // engine's 1-based ones) that are clearly red.
  static int redAround(const Buffer &buffer, double cx, double cy) {
    int count = 0;
    // The box reaches one pixel further than the radius, to make up for truncating the centre.
    // With cx = 380.6, x runs from 374 to 386, or 375 to 387 counted from 1, which covers the
    // circle's 375.6 to 385.6.
    for (int y = static_cast<int>(cy) - 6; y <= static_cast<int>(cy) + 6; ++y)
      for (int x = static_cast<int>(cx) - 6; x <= static_cast<int>(cx) + 6; ++x) {
        if ((x + 1 - cx) * (x + 1 - cx) + (y + 1 - cy) * (y + 1 - cy) > 25) continue;
        // Red must exceed green by more than 1200 on the 12-bit scale. Red 2500 over green 1000
        // counts, but 1900 over 1000 does not.
        if (sampleOf(buffer, x, y, 0) - sampleOf(buffer, x, y, 1) > 1200) ++count;
      }
    return count;
  }

  static int redEyes(const Buffer &buffer, const RedeyeEyes &eyes) {
    return redAround(buffer, eyes.leftX, eyes.leftY) + redAround(buffer, eyes.rightX, eyes.rightY);
  }

  // The last argument is false here for the search that goes by faces, and true in the manual
  // test.
  static DroskSmartPtr<ImaTransform> detectionOver(const DroskSmartPtr<ImaTransform> &source) {
    return DroskSmartPtr<ImaTransform>(new ImaAdvancedRedEyeDetectionOperation(source, &set->parameters, false));
  }

  static inline ShippedRedeyeSet *set = nullptr;
};

// Compares without an offset, so a record's centre is taken in the same 1-based coordinates as the
// rendered truth. The 2 pixel tolerance holds separately for each axis.
bool near(const ImaRedEyeDefect &record, double x, double y) {
  return std::abs(record.x_center - x) <= 2.0 && std::abs(record.y_center - y) <= 2.0;
}

TEST_F(RedeyeGraph, DetectionFindsThePairAndCorrectionRemovesItsRed) {
  std::vector<RedeyeEyes> truth;
  const Buffer input = portrait(true, truth);
  const DroskSmartPtr<ImaTransform> source = sourceOf(input, rgb(4095));
  const DroskSmartPtr<ImaTransform> detect = detectionOver(source);
  const ImaRedEyeDefectList found = detectionOf(detect);
  // Stops here unless there are exactly two records, because both are indexed below.
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].defectType, 0);
  EXPECT_EQ(found[1].defectType, 1);
  // Either order is accepted: defect types 0 and 1 tell the two members of a pair apart, not the
  // left eye from the right.
  EXPECT_TRUE((near(found[0], truth[0].leftX, truth[0].leftY) && near(found[1], truth[0].rightX, truth[0].rightY)) ||
              (near(found[1], truth[0].leftX, truth[0].leftY) && near(found[0], truth[0].rightX, truth[0].rightY)))
      << found[0].x_center << "," << found[0].y_center << " " << found[1].x_center << "," << found[1].y_center;
  for (const ImaRedEyeDefect &record : found) {
    EXPECT_EQ(record.x_size, 800);
    EXPECT_EQ(record.y_size, 600);
    // A score of -1 marks a record without a pair, as the manual test expects, so a detected pair
    // must carry another value. The face verifier's result belongs to the pair and is the same in
    // both records.
    EXPECT_NE(record.indicatorScore, -1.0);
    EXPECT_EQ(record.faceVerifier, found[0].faceVerifier);
    EXPECT_EQ(record.IrisTotalProb, -1.0);
  }
  EXPECT_GE(dynamic_cast<ImaAdvancedRedEyeDetectionOperation &>(*detect).faceCount, 1);

  // The correction takes the same source as the detection and the detection node itself, with no
  // defects given by hand, so the eyes it corrects come through the graph.
  const DroskSmartPtr<ImaAdvancedRedEyeCorrectionOperation> correct(
      new ImaAdvancedRedEyeCorrectionOperation(source, detect, {}, &set->parameters, {}));
  // The typed pointer is kept beside the one passed on, so that correctedDefects can be read once
  // the render has run.
  const Buffer out = renderOf(DroskSmartPtr<ImaTransform>(correct.get()));
  const int before = redEyes(input, truth[0]);
  // More than 20 red pixels at first proves there is red to remove and gives the next check room:
  // from 21, the limit is 5 and at most 4 may stay.
  ASSERT_GT(before, 20);
  EXPECT_LT(redEyes(out, truth[0]), before / 4);
  // The pair's measures are shared and each eye has its own statistics.
  ASSERT_EQ(correct->correctedDefects.size(), 2u);
  EXPECT_EQ(correct->correctedDefects[0].IrisTotalProb, correct->correctedDefects[1].IrisTotalProb);
  EXPECT_GE(correct->correctedDefects[0].whichGrowMethod, 0);
  // Far from the face nothing changes.
  for (int b = 0; b < 3; ++b) EXPECT_EQ(sampleOf(out, 5, 590, b), sampleOf(input, 5, 590, b));
}

TEST_F(RedeyeGraph, ManualDetectionGivesSingleDefectsOfTheWholeCrop) {
  std::vector<RedeyeEyes> truth;
  const Buffer input = portrait(true, truth);
  // A crop around both eyes, as a caller hands in the part that holds them.
  const int left = static_cast<int>(truth[0].leftX) - 40, top = static_cast<int>(truth[0].leftY) - 30;
  // The crop starts 40 columns left of and 30 rows above the left eye. With an eye distance of 40,
  // the eyes lie near columns 40 and 80 of 120, at about half the height.
  Buffer crop(new ImaRectBuffer(120, 60, 3, PixelInterleaved, ImaDataType(ImaDataType::Short)));
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 120; ++x)
      for (int b = 0; b < 3; ++b)
        reinterpret_cast<std::int16_t *>(crop->data() + crop->offsetOf(x, y))[b] =
            static_cast<std::int16_t>(sampleOf(input, left + x, top + y, b));
  const DroskSmartPtr<ImaTransform> detect(
      new ImaAdvancedRedEyeDetectionOperation(sourceOf(crop, rgb(4095)), &set->parameters, true));
  const ImaRedEyeDefectList found = detectionOf(detect);
  ASSERT_FALSE(found.empty());
  for (const ImaRedEyeDefect &record : found) {
    // Type 2 stands for a single defect, in contrast to the 0 and 1 of a pair. The width is that
    // of the crop and not the portrait's 800, so centres and sizes refer to the picture handed in.
    EXPECT_EQ(record.defectType, 2);
    EXPECT_EQ(record.x_size, 120);
    EXPECT_EQ(record.indicatorScore, -1.0);
  }
  // Manual detection reports no faces, although the crop was cut from one.
  EXPECT_EQ(dynamic_cast<ImaAdvancedRedEyeDetectionOperation &>(*detect).faceCount, 0);
}

TEST_F(RedeyeGraph, NoRedEyesGiveNoRecords) {
  std::vector<RedeyeEyes> truth;
  const Buffer input = portrait(false, truth);
  // The portrait differs from that of the other tests only in its eye colour, so an empty list
  // shows that a face alone gives no records.
  EXPECT_TRUE(detectionOf(detectionOver(sourceOf(input, rgb(4095)))).empty());
}

TEST_F(RedeyeGraph, TheAreaAggregateRendersWithDetectionOnOrOff) {
  std::vector<RedeyeEyes> truth;
  const Buffer input = portrait(true, truth);
  // Detects once outside the aggregate, to get the records that are handed to it below.
  const ImaRedEyeDefectList found = detectionOf(detectionOver(sourceOf(input, rgb(4095))));
  ASSERT_EQ(found.size(), 2u);

  // Renders the aggregate from a new operand each time, so nothing carries over between calls. The
  // defects are filled in for both, which leaves exportDetectionFlag as the only difference in the
  // inputs.
  const auto render = [&](bool detectInGraph) {
    DroskSmartPtr<OrvAreaOperand> area(new OrvAreaOperand());
    area->exportDetectionFlag = detectInGraph ? 1 : 0;
    area->reParameters = &set->parameters;
    area->imageName = "portrait";
    for (std::size_t i = 0; i < found.size(); ++i) {
      OrvAreaDefect defect;
      defect.centerX = found[i].x_center;
      defect.centerY = found[i].y_center;
      defect.imageWidth = found[i].x_size;
      defect.imageHeight = found[i].y_size;
      defect.defectY = found[i].Y_defect;
      defect.defectH = found[i].H_defect;
      defect.defectSat = found[i].Sat_defect;
      defect.skinY = found[i].Y_skin;
      defect.skinH = found[i].H_skin;
      defect.skinSat = found[i].Sat_skin;
      defect.interEyeDistance = found[i].interEyeDistance;
      defect.ySigma = found[i].Y_sigma;
      defect.hSigma = found[i].H_sigma;
      defect.satSigma = found[i].Sat_sigma;
      defect.defectSize = found[i].DefectSize;
      defect.facePrescale = found[i].FacePrescale;
      defect.defectScore = found[i].DefectScore;
      defect.resultScore = found[i].ResultsScore;
      // The position in the list, 0 or 1, serves as the type and agrees with the order of a
      // detected pair.
      defect.defectType = static_cast<std::int32_t>(i);
      area->defects.push_back(defect);
    }
    const DroskSmartPtr<ImaTransform> group(new OrvImaAreaAggregate(DroskSmartPtr<OrvOperand>(area.get())));
    group->connect(0, sourceOf(input, rgb(4095)), 0);
    Buffer out;
    imaRenderToBuffer(out, dynamic_cast<ImaImageOutputCP *>(group->getOutputCP(0)), Buffer(), 0, 1, 0,
                      DroskSmartPtr<ImaRenderContext>());
    return out;
  };
  const int before = redEyes(input, truth[0]);
  const Buffer detected = render(true);
  const Buffer given = render(false);
  // Both renders must first be shown to lose their red. Otherwise the comparison below could pass
  // on two pictures that were never corrected.
  EXPECT_LT(redEyes(detected, truth[0]), before / 4);
  EXPECT_LT(redEyes(given, truth[0]), before / 4);
  // The same red eyes corrected at the same levels give the same picture.
  int differing = 0;
  // Counts over all 1,440,000 samples and checks the total once, so a mismatch gives a single
  // failure with its extent instead of one for each sample.
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x)
      for (int b = 0; b < 3; ++b) differing += sampleOf(detected, x, y, b) != sampleOf(given, x, y, b);
  EXPECT_EQ(differing, 0);
}

}  // namespace
