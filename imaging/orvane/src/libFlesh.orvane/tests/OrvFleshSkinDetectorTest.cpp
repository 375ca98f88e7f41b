// The library's own skin detection behind the flesh analysis: what the
// seam hands out, the detection and the region evidence it gives, and
// whole analyses that find skin with it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FleshFrame.h"
#include "FleshTestSkinSeam.h"
#include "OrvFleshCapabilityImpl.h"
#include "OrvFleshRegistry.h"
#include "OrvFleshSkinDetector.h"
#include "SkinFrame.h"
#include "generateWeightMap.h"
#include "orvNoError.h"
#include "sRGBSkinRegionDetection.h"

namespace orv_flesh_skin_detector_test {

using flesh_frame::Frame;

constexpr std::int32_t kRows = 48, kCols = 64;

// The synthetic skin frame, pixel-interleaved for the analysis.
Frame skinFrame() { return flesh_frame::interleaved(kRows, kCols, skin_frame::frame(kRows, kCols, 7)); }

IemImage imageOf(Frame &frame) {
  IemImage image(IemShort, 3, frame.rows, frame.cols);
  for (std::int32_t k = 0; k < 3; ++k) {
    IemTPlane<short> plane(image.getPlane(k));
    for (std::int32_t r = 0; r < frame.rows; ++r)
      for (std::int32_t c = 0; c < frame.cols; ++c)
        plane.getRow(r)[c] = frame.samples[(static_cast<std::size_t>(r) * frame.cols + c) * 3 + k];
  }
  return image;
}

std::vector<short> valuesOf(const IemTPlane<short> &plane) {
  std::vector<short> values;
  for (std::int32_t r = 0; r < plane.getRows(); ++r)
    values.insert(values.end(), plane.getRow(r), plane.getRow(r) + plane.getCols());
  return values;
}

class OrvFleshSkinDetectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    flesh_frame::plainSettings(params);
    params.lCondProb = tables.data();
    params.sCondProb = tables.data() + 32;
    params.tCondProb = tables.data() + 64;
    flesh_frame::skinAxes(params);
  }
  void TearDown() override {
    OrvFleshSkinSeam::install(nullptr);
    OrvFleshRegistry::instance().clear();
  }

  std::vector<double> tables = skin_frame::peakedTables();
  FleshParams params;
};

TEST_F(OrvFleshSkinDetectorTest, TheSeamHandsOutTheLibrarysDetectionUnlessAnotherIsInstalled) {
  OrvFleshSkinSeam *const library = OrvFleshSkinSeam::installed();
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(library, &OrvFleshSkinDetector::instance());
  FleshTestSkinSeam plain;
  OrvFleshSkinSeam::install(&plain);
  EXPECT_EQ(OrvFleshSkinSeam::installed(), &plain);
  OrvFleshSkinSeam::install(nullptr);
  EXPECT_EQ(OrvFleshSkinSeam::installed(), library);
}

TEST_F(OrvFleshSkinDetectorTest, DetectionIsTheSkinRegionDetectionOfTheImage) {
  Frame frame = skinFrame();
  const IemImage image = imageOf(frame);
  for (const std::int32_t advanced : {0, 1}) {
    params.useAdvanced = advanced;
    IemTPlane<short> regions, probability;
    std::int32_t threshold = -1;
    ASSERT_TRUE(OrvFleshSkinDetector::instance().detect(image, params, nullptr, nullptr, "frame", regions,
                                                        probability, threshold) == orvNoError);
    IemTPlane<short> expectedRegions(kRows, kCols);
    IemPlane expectedLikelihood;
    std::int32_t expectedThreshold = -2;
    const sRGBSkinRegionDetection direct(image, expectedRegions, expectedLikelihood, &expectedThreshold, Iem3DLut(),
                                         params, nullptr, "frame");
    (void)direct;
    EXPECT_EQ(threshold, expectedThreshold) << advanced;
    EXPECT_EQ(valuesOf(regions), valuesOf(expectedRegions)) << advanced;
    EXPECT_EQ(valuesOf(probability), valuesOf(IemTPlane<short>(expectedLikelihood))) << advanced;
    // The frame has skin for the detection to find.
    std::int32_t skin = 0;
    for (short v : valuesOf(regions)) skin += v != 0 ? 1 : 0;
    EXPECT_GT(skin, kRows * kCols / 20) << advanced;
  }
}

TEST_F(OrvFleshSkinDetectorTest, DetectionFailuresAreRaised) {
  Frame frame = skinFrame();
  const IemImage image = imageOf(frame);
  IemTPlane<short> regions, probability;
  std::int32_t threshold = 0;
  // The 3-D table mode without a table, and the plain mode without tables.
  params.oneDTable = 0;
  EXPECT_ANY_THROW(OrvFleshSkinDetector::instance().detect(image, params, nullptr, nullptr, "", regions, probability,
                                                           threshold));
  flesh_frame::plainSettings(params);
  EXPECT_ANY_THROW(OrvFleshSkinDetector::instance().detect(image, params, nullptr, nullptr, "", regions, probability,
                                                           threshold));
}

TEST_F(OrvFleshSkinDetectorTest, EachRegionGetsTheEightLikelihoodsInTheAnalysisOrder) {
  // Region 1 spans the top rows of a 16 x 16 plane (the left, top and right
  // strips of 5); region 2 is a block clear of every strip.
  IemTPlane<short> regions(16, 16), probability(16, 16);
  for (std::int32_t r = 0; r < 16; ++r)
    for (std::int32_t c = 0; c < 16; ++c) {
      regions.getRow(r)[c] = r < 2 ? 1 : (r >= 6 && r < 10 && c >= 6 && c < 10 ? 2 : 0);
      probability.getRow(r)[c] = regions.getRow(r)[c] == 2 ? 200 : 20;
    }
  std::vector<std::vector<OrvFleshEvidence>> evidence;
  ASSERT_TRUE(OrvFleshSkinDetector::instance().regionEvidence(regions, probability, 2, evidence) == orvNoError);
  ASSERT_EQ(evidence.size(), 3u);
  EXPECT_TRUE(evidence[0].empty());
  const std::vector<std::string> names = {"BorderA", "BorderC", "skin", "Centrality", "Ellipticity", "Aspect",
                                          "ExtremeAspect", "ComplexShape"};
  for (std::size_t r = 1; r <= 2; ++r) {
    ASSERT_EQ(evidence[r].size(), names.size()) << r;
    for (std::size_t k = 0; k < names.size(); ++k) {
      EXPECT_EQ(evidence[r][k].name, names[k]) << r;
      EXPECT_FALSE(evidence[r][k].hard) << r;
      EXPECT_EQ(evidence[r][k].values.size(), k == 0 ? 6u : 2u) << r << " " << names[k];
    }
  }
  // Left, top and right strips: three sides, state 4; the inner block
  // touches none, state 0.
  EXPECT_EQ(evidence[1][0].values, (std::vector<double>{0, 0, 0, 0, 1, 0}));
  EXPECT_EQ(evidence[2][0].values, (std::vector<double>{1, 0, 0, 0, 0, 0}));
  // The likelier region is the more skin-like one.
  EXPECT_GT(evidence[2][2].values[0], evidence[1][2].values[0]);

  // Fewer regions asked for than the plane holds: only those.
  ASSERT_TRUE(OrvFleshSkinDetector::instance().regionEvidence(regions, probability, 1, evidence) == orvNoError);
  EXPECT_EQ(evidence.size(), 2u);
  // A plane without regions has no evidence.
  IemTPlane<short> none(16, 16);
  for (std::int32_t r = 0; r < 16; ++r)
    for (std::int32_t c = 0; c < 16; ++c) none.getRow(r)[c] = 0;
  ASSERT_TRUE(OrvFleshSkinDetector::instance().regionEvidence(none, probability, 0, evidence) == orvNoError);
  EXPECT_EQ(evidence.size(), 1u);
}

class OrvFleshLibraryAnalysisTest : public OrvFleshSkinDetectorTest {
 protected:
  OrvErrorPtr analyze(Frame &frame) {
    flesh.model.params = params;
    OrvImageData record = frame.record();
    const std::int16_t shifts[3] = {0, 0, 0};
    return flesh.analyze(OrvScenePtr(), &record, &record, shifts, 0.0f, true, true);
  }
  // The skin-region detection of the frame with the settings, run
  // directly: the region map and the threshold.
  std::int32_t detectDirectly(Frame &frame, IemTPlane<short> &regions) {
    regions = IemTPlane<short>(frame.rows, frame.cols);
    IemPlane likelihood;
    std::int32_t threshold = 0;
    const sRGBSkinRegionDetection direct(imageOf(frame), regions, likelihood, &threshold, Iem3DLut(), params, nullptr,
                                         "");
    (void)direct;
    return threshold;
  }
  OrvFleshCapabilityImpl flesh{OrvScenePtr()};
};

TEST_F(OrvFleshLibraryAnalysisTest, ThePlainModeWeighsThePixelsTheDetectionFound) {
  Frame frame = skinFrame();
  ASSERT_TRUE(analyze(frame) == orvNoError);
  const FleshResults &results = flesh.model.results;
  // The same detection run directly: the flesh pixels are its mask's above
  // its threshold, every one of them with the whole frame as the window.
  IemTPlane<short> regions;
  const std::int32_t threshold = detectDirectly(frame, regions);
  IemTPlane<short> weights;
  ASSERT_EQ(generateWeightMap(kRows, kCols, params, weights), 0);
  std::int32_t skin = 0;
  double sum = 0, weightSum = 0;
  for (std::int32_t r = 0; r < kRows; ++r)
    for (std::int32_t c = 0; c < kCols; ++c) {
      if (regions.getRow(r)[c] <= threshold) continue;
      const std::int16_t *rgb = &frame.samples[(static_cast<std::size_t>(r) * kCols + c) * 3];
      const short w = weights.getRow(r)[c];
      ++skin;
      sum += (rgb[0] + rgb[1] + rgb[2]) * w;
      weightSum += w;
    }
  EXPECT_EQ(results.threshold, threshold);
  ASSERT_GT(skin, 0);
  EXPECT_EQ(results.percentFlesh, static_cast<double>(skin) / (kRows * kCols));
  EXPECT_EQ(results.maxProb, 1.0);
  EXPECT_EQ(results.sumOfWeights, weightSum);
  EXPECT_NEAR(results.weightedAverage, sum / weightSum / 3, 1e-9);
  EXPECT_EQ(flesh.fleshShift[0], results.fleshShift[0]);
}

TEST_F(OrvFleshLibraryAnalysisTest, TheAdvancedModeJudgesTheDetectedRegionsWithTheNetwork) {
  // A root "flesh" whose one child "skin" takes the skin likelihood.
  ASSERT_TRUE(flesh_frame::useSkinNetwork(params));
  Frame frame = skinFrame();
  ASSERT_TRUE(analyze(frame) == orvNoError);
  const FleshResults &results = flesh.model.results;
  ASSERT_NE(results.beliefMap, nullptr);
  // Each detected region carries one belief; pixels outside regions none.
  IemTPlane<short> regions;
  detectDirectly(frame, regions);
  std::vector<int> beliefOf(256, -1);
  for (std::int32_t r = 0; r < kRows; ++r)
    for (std::int32_t c = 0; c < kCols; ++c) {
      const short region = regions.getRow(r)[c];
      const int belief = results.beliefMap->getRow(r)[c];
      if (region == 0) {
        EXPECT_EQ(belief, 0);
        continue;
      }
      if (beliefOf[region] < 0) beliefOf[region] = belief;
      EXPECT_EQ(belief, beliefOf[region]) << "region " << region;
    }
  EXPECT_GT(results.percentFlesh, 0.0);
  EXPECT_GT(results.maxProb, 0.0);
}

}  // namespace orv_flesh_skin_detector_test
