// The sharpening recommendation of a scene: the parameter file its mapping
// selects, the capture values it reads from the scene, the formula, and
// the facade around it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "OrvSceneOfOrderFixture.h"
#include "OrvSharpenRecommendCapability.h"
#include "OrvSharpenRecommendCapabilityImpl.h"
#include "OrvSharpenRecommendDpi.h"
#include "orvEngineState.h"
#include "orvInnermostMessage.h"
#include "orvNoError.h"

namespace orv_sharpen_recommend_capability_test {

// Gives each test a scene with ISO 100 and an installed set of parameter files. Tests add further
// capture values with put and compare the outcome with formula or with fixed numbers.
class OrvSharpenRecommendCapabilityTest : public orv_testing::OrvSceneOfOrderFixture {
 protected:
  OrvSharpenRecommendCapabilityTest() : OrvSceneOfOrderFixture("sharpenRecommend") {}
  void SetUp() override {
    // The base's set-up comes first because the steps below write under its dir and into its
    // frame.
    OrvSceneOfOrderFixture::SetUp();
    // The shipped folder, with a file that sets the gray point.
    for (const auto &entry : std::filesystem::directory_iterator(KORVEL_SHIPPED_SHARPEN_RECOMMEND_FOLDER))
      std::filesystem::copy(entry.path(), dir / "install" / "dataPathItems" / "sharpenRecommend");
    // Has no coefficient lines, so those keep their defaults and only the gray point differs. It
    // is written before initialize, which installs what the folder holds.
    install("sharpenRecommend-gray.dpi", "key = sharpenRecommend-gray\ngray_point = 0\n");
    const OrvErrorPtr installed = OrvSharpenRecommendCapability::initialize();
    ASSERT_TRUE(installed == orvNoError) << installed->getMessage();
    put("CaptureConditions.ExposureIndex", 100.0f);
  }
  template <class T>
  void put(const std::string &name, const T &value) {
    // Stores the raw bytes of the value, so the argument's type decides the entry's size: 100.0f
    // gives four bytes, 100.0 would give eight. Arrays arrive by reference and keep their full
    // size, 64 bytes for a whole quantisation table.
    OrvSceneContextPtr context;
    frame->getSceneContext(context);
    context->insert(name, sizeof value, &value, true);
  }
  static double formula(double focal, double iso, double quality, double shadow, double resample, double longSide,
                        double balance) {
    // Repeats the calculation with the default coefficients and gray point written out, so it
    // checks the implementation independently. The resample term vanishes at factor 1; at 0.5 with
    // a long side of 1500 it takes off 0.2509 * 1800 * 0.5 / 1500 = 0.15054.
    return 0.2145 * focal - (2.1658 + 0.3777 * std::log10(iso)) + 0.0054 * quality + 0.00029 * shadow -
           0.2509 * 1800 * (1 - resample) / longSide + 0.001235 * (1679 + balance);
  }
};

}  // namespace orv_sharpen_recommend_capability_test

using orv_sharpen_recommend_capability_test::OrvSharpenRecommendCapabilityTest;

TEST_F(OrvSharpenRecommendCapabilityTest, DefaultsGiveTheDocumentedRecommendation) {
  OrvSharpenRecommendCapabilityImpl impl(frame);
  ASSERT_TRUE(impl.analyze(frame, 1.0, 0, 0.0) == orvNoError);
  // With focal length 8.798, ISO 100 and quality 80.2: 1.887171 - (2.1658 + 0.7554) + 0.43308 +
  // 2.073565 = 1.472616.
  EXPECT_NEAR(impl.sharpeningRecommendation, 1.4726, 0.00005);
  EXPECT_EQ(impl.params.key, "sharpenRecommend-default");
  EXPECT_EQ(impl.params.gray_point, 1679);
  // Starts with a real pack, so the check below shows that exportPack empties the pointer and does
  // not merely leave it null.
  OrvCapabilityParameterPackPtr pack(new OrvCapabilityParameterPack("x"));
  ASSERT_TRUE(impl.exportPack(pack) == orvNoError);
  EXPECT_FALSE(pack) << "the recommendation exports nothing";
}

TEST_F(OrvSharpenRecommendCapabilityTest, TheCacheDoesNotCarryTheGrayPoint) {
  // Reads the text file directly, where the gray point of 0 is seen; the cached copy further down
  // comes from the byte image and keeps the 1679 of a default-constructed object.
  const OrvSharpenRecommendDpi read(
      (dir / "install" / "dataPathItems" / "sharpenRecommend" / "sharpenRecommend-gray.dpi").string());
  EXPECT_EQ(read.params.gray_point, 0);
  OrvSharpenRecommendDpi cached;
  ASSERT_TRUE(cache->getByKey("sharpenRecommend-gray", cached) == orvNoError);
  EXPECT_EQ(cached.params.key, "sharpenRecommend-gray");
  EXPECT_EQ(cached.params.gray_point, 1679);
}

TEST_F(OrvSharpenRecommendCapabilityTest, ClampsWhatTheSceneSays) {
  struct Case {
    const char *what;
    float iso;
    float focal;  // 0: not stored
    std::uint32_t width, height;  // 0: not stored
    bool actual;
    double expectedIso, expectedFocal, expectedLongSide;
  };
  // ISO is held to 100 through 800 and the focal length to 3 through 30. The expected long side
  // follows the height: 1.5 times it when the image is wider than tall (3000 gives 4500, 5000
  // gives 7500), else the height itself, and at least 64. Rows that store no size expect the
  // initial 1500.
  const Case cases[] = {
      {"ISO 3200", 3200.0f, 0, 0, 0, false, 800, 8.798, 1500},
      {"ISO 50", 50.0f, 0, 0, 0, false, 100, 8.798, 1500},
      {"a long lens", 100.0f, 200.0f, 0, 0, false, 100, 30, 1500},
      {"a short lens", 100.0f, 1.0f, 0, 0, false, 100, 3, 1500},
      {"landscape", 100.0f, 0, 4000, 3000, false, 100, 8.798, 4500},
      {"portrait", 100.0f, 0, 3000, 4000, false, 100, 8.798, 4000},
      {"square", 100.0f, 0, 5000, 5000, true, 100, 8.798, 5000},
      {"too wide", 100.0f, 0, 10000, 5000, true, 100, 8.798, 7500},
      {"too small", 100.0f, 0, 10, 10, false, 100, 8.798, 64},
  };
  for (const Case &c : cases) {
    OrvSceneContextPtr context;
    frame->getSceneContext(context);
    // The rows share one scene, so the previous row's entries must go. Otherwise the actual size
    // of "too wide" would win over the container size that "too small" stores.
    for (const char *name : {"CaptureConditions.FocalLength", "ImageContainer.Width", "ImageContainer.Height",
                             "ImageContainer.ActualImageWidth", "ImageContainer.ActualImageHeight"})
      context->remove(name);
    put("CaptureConditions.ExposureIndex", c.iso);
    if (c.focal != 0) put("CaptureConditions.FocalLength", c.focal);
    if (c.width != 0) {
      put(c.actual ? "ImageContainer.ActualImageWidth" : "ImageContainer.Width", c.width);
      put(c.actual ? "ImageContainer.ActualImageHeight" : "ImageContainer.Height", c.height);
    }
    // A new object per row, because absent values keep what the last analysis found: a reused one
    // would carry the focal length 3 of "a short lens" into "landscape".
    OrvSharpenRecommendCapabilityImpl impl(frame);
    // None of these arguments is neutral, so the resample, shadow and balance terms all add to the
    // result, and the long side matters.
    ASSERT_TRUE(impl.analyze(frame, 0.5, 100, 20.0) == orvNoError) << c.what;
    // The members are floats, and 8.798 has no exact float form, so the expected values are
    // rounded the same way before the exact comparison.
    EXPECT_EQ(impl.iso, static_cast<float>(c.expectedIso)) << c.what;
    EXPECT_EQ(impl.focalLength, static_cast<float>(c.expectedFocal)) << c.what;
    EXPECT_EQ(impl.longSide, c.expectedLongSide) << c.what;
    // The focal length goes in as a float as well: its rounding can move the result by about 1e-7,
    // far more than the tolerance.
    EXPECT_NEAR(impl.sharpeningRecommendation,
                formula(static_cast<float>(c.expectedFocal), c.expectedIso, 80.2, 100, 0.5, c.expectedLongSide, 20.0),
                1e-9)
        << c.what;
  }
}

TEST_F(OrvSharpenRecommendCapabilityTest, ActualSizeNeedsBothItsValues) {
  // Only the width of the actual size is stored, so both values must come from the container.
  // Mixing 4000 with the container's height of 3000 would give a long side of 4500 instead of
  // 3000.
  put("ImageContainer.ActualImageWidth", std::uint32_t{4000});
  put("ImageContainer.Width", std::uint32_t{3000});
  put("ImageContainer.Height", std::uint32_t{3000});
  OrvSharpenRecommendCapabilityImpl impl(frame);
  ASSERT_TRUE(impl.analyze(frame, 1.0, 0, 0.0) == orvNoError);
  EXPECT_EQ(impl.imageWidth, 3000u);
  EXPECT_EQ(impl.longSide, 3000.0);
}

TEST_F(OrvSharpenRecommendCapabilityTest, QualityComesFromTheLuminanceTable) {
  std::uint8_t ones[64];
  for (std::uint8_t &entry : ones) entry = 1;
  put("DigitalProcess.Jpeg.LuminQTable", ones);
  OrvSharpenRecommendCapabilityImpl impl(frame);
  ASSERT_TRUE(impl.analyze(frame, 1.0, 0, 0.0) == orvNoError);
  // All ones give a scale of 1 / 255, and (2 - 0.00392) * 50 = 99.80.
  EXPECT_NEAR(impl.qFactor, 99.80, 0.005);

  std::uint8_t maxes[64];
  for (std::uint8_t &entry : maxes) entry = 255;
  put("DigitalProcess.Jpeg.LuminQTable", maxes);
  ASSERT_TRUE(impl.analyze(frame, 1.0, 0, 0.0) == orvNoError);
  // All 255 give 50 / 255, about 0.196, which the analysis raises to its lower limit of 10.
  EXPECT_EQ(impl.qFactor, 10.0);
}

TEST_F(OrvSharpenRecommendCapabilityTest, FailuresLeaveTheRecommendationAsItWas) {
  OrvSharpenRecommendCapabilityImpl impl(frame);
  ASSERT_TRUE(impl.analyze(frame, 1.0, 0, 0.0) == orvNoError);
  const double before = impl.sharpeningRecommendation;

  std::uint8_t half[32] = {};
  put("DigitalProcess.Jpeg.LuminQTable", half);
  // The resample factor of 0 would lower the result by 0.30108 if it were computed, so an
  // unchanged value shows that the failure came before the assignment. The table has 32 bytes
  // where 64 are expected.
  const OrvErrorPtr shortTable = impl.analyze(frame, 0.0, 0, 0.0);
  ASSERT_FALSE(shortTable == orvNoError);
  EXPECT_EQ(shortTable->getCode(), 1u);
  EXPECT_EQ(orvInnermostMessage(shortTable), "Failed in OrvSceneContext::find().");
  EXPECT_EQ(impl.sharpeningRecommendation, before);

  const OrvErrorPtr noScene = impl.analyze(OrvScenePtr(), 1.0, 0, 0.0);
  EXPECT_EQ(orvInnermostMessage(noScene), "Can't get scene context.");
}

TEST_F(OrvSharpenRecommendCapabilityTest, NoParameterFileIsAFailureNotTheDefaults) {
  OrvSharpenRecommendCapabilityImpl impl(frame);
  orvEngineCache = nullptr;
  const OrvErrorPtr error = impl.analyze(frame, 1.0, 0, 0.0);
  // Put back before the first assertion, since a failing ASSERT leaves the test at once and the
  // global would stay null.
  orvEngineCache = cache;
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(orvInnermostMessage(error), "Orvane cache does not exist.");
  EXPECT_NE(std::string(error->getMessage()).find("OrvSharpenRecommendCapabilityImpl::analyze"), std::string::npos);
  // Still the initial value; computing with the default coefficients would have given about 1.47.
  EXPECT_EQ(impl.sharpeningRecommendation, 0.0);
}

TEST_F(OrvSharpenRecommendCapabilityTest, InitializeNeedsTheInstallFolder) {
  const std::string folder = orvInstallFolder();
  orvInstallFolder().clear();
  const OrvErrorPtr error = OrvSharpenRecommendCapability::initialize();
  // Restored ahead of the assertions for the same reason as the cache pointer above: the folder is
  // shared state.
  orvInstallFolder() = folder;
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 8u);
  EXPECT_EQ(messageOf(error), "Function: OrvSharpenRecommendCapability::initialize: Can't find install directory!");
}

TEST_F(OrvSharpenRecommendCapabilityTest, FacadeForwardsAndPrints) {
  OrvSharpenRecommendCapabilityPtr capability;
  ASSERT_TRUE(OrvSharpenRecommendCapability::acquire(frame, "sharpenRecommend", capability) == orvNoError);
  ASSERT_TRUE(capability);
  OrvSharpenRecommendCapabilityPtr again;
  ASSERT_TRUE(OrvSharpenRecommendCapability::acquire(frame, "sharpenRecommend", again) == orvNoError);
  // A second acquire for the same scene and name hands back the same object, not a new one.
  EXPECT_EQ(again.get(), capability.get());

  std::ostringstream before;
  capability->print(before);
  // Printed before any analysis: the default coefficients and a recommendation of 0. The text is
  // compared whole, so new fields or labels in either stream operator must be added here.
  EXPECT_EQ(before.str(),
            "#Begin OrvSharpenRecommendCapabilityVersion = 04.01\n"
            "OrvSharpenRecommendParams:\n"
            " ISO_COEFFICIENT_1 = 2.1658\n ISO_COEFFICIENT_2 = 0.3777\n Q_FACTOR_COEFFICIENT = 0.0054\n"
            " SHADOW_DELTA_COEFFICIENT = 0.00029\n FOCAL_LENGTH_COEFFICIENT = 0.2145\n"
            " RESAMPLE_FACTOR_COEFFICIENT = 0.2509\n BALANCE_COEFFICIENT = 0.001235\n GRAY_POINT = 1679\n"
            "OrvSharpenRecommendResults:\n Sharpening Recommendation: 0\n"
            "#End OrvSharpenRecommendCapability\n");

  ASSERT_TRUE(capability->analyze(frame, 1.0, 0, 0.0) == orvNoError);
  EXPECT_TRUE(capability->isAnalysisComplete);
  OrvSharpenRecommendResults results;
  ASSERT_TRUE(capability->getResults(results) == orvNoError);
  EXPECT_NEAR(results.sharpeningRecommendation, 1.4726, 0.00005);
  OrvSharpenRecommendParams params;
  ASSERT_TRUE(capability->getParams(params) == orvNoError);
  EXPECT_EQ(params.key, "sharpenRecommend-default");
  std::ostringstream after;
  capability->print(after);
  // Only the leading digits are matched, as the stream rounds 1.472616 to 1.47262.
  EXPECT_NE(after.str().find(" Sharpening Recommendation: 1.472"), std::string::npos);

  // The implementation's error as it is: no context of the facade.
  std::uint8_t half[32] = {};
  put("DigitalProcess.Jpeg.LuminQTable", half);
  const OrvErrorPtr failed = capability->analyze(frame, 1.0, 0, 0.0);
  ASSERT_FALSE(failed == orvNoError);
  EXPECT_EQ(messageOf(failed),
            "Function: OrvSharpenRecommendCapabilityImpl::analyze: Failed in OrvSceneContext::find().");
  // The earlier success had set the flag; a failed analysis takes it back.
  EXPECT_FALSE(capability->isAnalysisComplete);

  OrvCapabilityParameterPackPtr pack;
  // Exporting succeeds even after the failed analysis, and the pack stays null.
  EXPECT_TRUE(capability->exportPack(pack) == orvNoError);
  EXPECT_FALSE(pack);
}
