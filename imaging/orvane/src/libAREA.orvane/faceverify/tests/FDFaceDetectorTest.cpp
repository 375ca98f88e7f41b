/*
 * Tests the face detector, its implementation class and the patch cut on designed training data
 * and synthetic images. The fixture's tests share one loaded data object: a verification cuts
 * patches into its buffers, and the tests then read patchSlots, the patches and the scores from
 * it, so the order of calls within a test matters. The tests outside the fixture build their own
 * data.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "FDDesignedData.h"
#include "FDFaceDetector.h"
#include "FDS2FaceDetectorImpl.h"
#include "IemTImage.h"
#include "iemConvert.h"
#include "iemReorient.h"
#include "iemRopCrop.h"

namespace {

// Tables whose codes depend on pattern and position, so that different
// patches score differently.
FDTrainingDesign mixedDesign() {
  FDTrainingDesign design;
  // For a = 3, v = 1, p = 2 the code is (131 + 34 + 21) % 251 = 186; the remainder stays below 251
  // and so fits the byte.
  design.code = [](std::int32_t a, std::int32_t v, std::int32_t p) {
    return static_cast<std::uint8_t>((v * 131 + p * 17 + a * 7) % 251);
  };
  design.decoder = [](std::int32_t a, std::int32_t k) {
    return static_cast<float>(std::sin(0.37 * k + a)) * 3.0f;
  };
  return design;
}


// An 8-bit grey image with structure that is not symmetric.
IemImage greyImage(std::int32_t rows, std::int32_t columns) {
  IemTImage<unsigned char> image(1, rows, columns);
  // Pixel (10, 20), for example, is 100 / 7 + 60 + 200 % 13 = 14 + 60 + 5 = 79 in integer
  // arithmetic.
  for (std::int32_t r = 0; r < rows; ++r)
    for (std::int32_t c = 0; c < columns; ++c)
      image.getTPlane(0).getRow(r)[c] = static_cast<unsigned char>((r * r / 7 + c * 3 + (r * c) % 13) % 256);
  return image;
}

}  // namespace

class FDFaceDetectorTest : public ::testing::Test {
 protected:
  // Writing and loading the training files once serves all tests of the suite.
  static void SetUpTestSuite() { designed = new FDDesignedData(mixedDesign()); }
  static void TearDownTestSuite() {
    delete designed;
    designed = nullptr;
  }
  // The data outlives each test, so the settings are applied again and pairs left by an earlier
  // test are dropped before the next one starts.
  void SetUp() override {
    data().useRedEyeSettings();
    data().eyePairs().clear();
  }
  static FDTFVData &data() { return **designed; }
  static FDDesignedData *designed;
};

FDDesignedData *FDFaceDetectorTest::designed = nullptr;


TEST_F(FDFaceDetectorTest, RedEyeSettingsGiveOneCandidateWithThePairAndThePatchScore) {
  data().eyePairs().setPair(100, 90, 104, 121);
  FDFaceDetector detector(&data());
  std::unique_ptr<FDFaceCandidateList> found = detector.verifyEyePairs(greyImage(200, 220));
  ASSERT_NE(found, nullptr);
  ASSERT_EQ(found->size(), 1);
  EXPECT_EQ(data().patchSlots, 1);
  const FDFaceCandidate &c = *found->current();
  EXPECT_EQ(c.eye1.row, 100.0f);
  EXPECT_EQ(c.eye1.column, 90.0f);
  EXPECT_EQ(c.eye2.row, 104.0f);
  EXPECT_EQ(c.eye2.column, 121.0f);
  // The one patch of this pair is still in buffer 0, so scoring it again must give exactly the
  // candidate's score.
  EXPECT_EQ(found->currentScore(), data().score(0));
  EXPECT_GT(found->currentScore(), -11080.0);
}

TEST_F(FDFaceDetectorTest, OpenEyeOrderKeepsTheBetterOfBothCutsAndWorstTheSmaller) {
  data().eyeOrderKnown = false;
  data().eyePairs().setPair(100, 90, 104, 121);
  FDS2FaceDetectorImpl impl(&data());
  const IemImage image = greyImage(200, 220);
  std::unique_ptr<FDFaceCandidateList> best = impl.verifyEyePairs(image);
  ASSERT_NE(best, nullptr);
  EXPECT_EQ(data().patchSlots, 2);
  // Buffer 0 holds the cut with the eyes as given and buffer 1 the one with them swapped. Both are
  // scored here, before the next verification cuts into the same buffers.
  const double own = data().score(0), swapped = data().score(1);
  // With equal scores the maximum and the minimum would coincide, and the checks below could not
  // tell best from worst.
  EXPECT_NE(own, swapped);
  EXPECT_EQ(best->currentScore(), std::max(own, swapped));
  std::unique_ptr<FDFaceCandidateList> worst = impl.verifyEyePairsWorst(image);
  ASSERT_NE(worst, nullptr);
  EXPECT_EQ(worst->currentScore(), std::min(own, swapped));
}

TEST_F(FDFaceDetectorTest, WorstWithTheEyeOrderKnownKeepsAtMostMinusOne) {
  data().eyePairs().setPair(100, 90, 104, 121);
  data().eyePairs().append(60, 50, 61, 80);
  FDS2FaceDetectorImpl impl(&data());
  std::unique_ptr<FDFaceCandidateList> worst = impl.verifyEyePairsWorst(greyImage(200, 220));
  ASSERT_NE(worst, nullptr);
  ASSERT_EQ(worst->size(), 2);
  // currentScore follows the list's cursor, so each candidate is sought before its score is read.
  worst->seek(0);
  EXPECT_LE(worst->currentScore(), -1.0);
  worst->seek(1);
  EXPECT_LE(worst->currentScore(), -1.0);
}

TEST_F(FDFaceDetectorTest, EmptyPairListGivesAnEmptyList) {
  FDFaceDetector detector(&data());
  std::unique_ptr<FDFaceCandidateList> found = detector.verifyEyePairs(greyImage(50, 50));
  // No pairs is a valid request and gives a list without candidates, unlike the null returned when
  // verification is refused.
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->size(), 0);
}

TEST_F(FDFaceDetectorTest, ThreePlaneImageIsVerifiedOnItsSecondPlane) {
  data().eyePairs().setPair(100, 90, 104, 121);
  const IemImage grey = greyImage(200, 220);
  IemTImage<unsigned char> rgb(3, 200, 220);
  // Plane 1 carries the grey image, while plane 0 holds 0 to 49 and plane 2 holds 200 to 249, so a
  // cut from the wrong plane would show in the score.
  for (std::int32_t p = 0; p < 3; ++p)
    for (std::int32_t r = 0; r < 200; ++r)
      for (std::int32_t c = 0; c < 220; ++c)
        rgb.getTPlane(p).getRow(r)[c] =
            p == 1 ? static_cast<unsigned char>(grey.getValue(0, r, c)) : static_cast<unsigned char>(p * 100 + c % 50);
  FDFaceDetector detector(&data());
  const double fromGrey = detector.verifyEyePairs(grey)->currentScore();
  EXPECT_EQ(detector.verifyEyePairs(rgb)->currentScore(), fromGrey);
}

TEST_F(FDFaceDetectorTest, EveryElementTypeAndTheReorientationCutTheSamePatch) {
  data().eyePairs().setPair(100, 90, 104, 121);
  const IemImage grey = greyImage(200, 220);
  FDFaceDetector detector(&data());
  // Bytes, shorts and floats all hold the whole numbers 0 to 255 exactly, so the scores are
  // compared without a tolerance.
  const double fromBytes = detector.verifyEyePairs(grey)->currentScore();
  EXPECT_EQ(detector.verifyEyePairs(iemConvert(grey, IemShort))->currentScore(), fromBytes);
  EXPECT_EQ(detector.verifyEyePairs(iemConvert(grey, IemFloat))->currentScore(), fromBytes);
  // Turned left to right, and turned back before the cut.
  data().reorientation = 5;
  EXPECT_EQ(detector.verifyEyePairs(iemReorient(grey, 5))->currentScore(), fromBytes);
  // An image that was not turned beforehand must now score differently, which shows that the
  // reorientation takes effect. This relies on the grey pattern being asymmetric.
  EXPECT_NE(detector.verifyEyePairs(grey)->currentScore(), fromBytes);
}

TEST_F(FDFaceDetectorTest, RegionVerificationMovesTheCandidateIntoTheImage) {
  const IemImage image = greyImage(240, 260);
  // The pair as the region sees it.
  data().eyePairs().setPair(50, 40, 52, 70);
  FDS2FaceDetectorImpl impl(&data());
  auto regions = std::make_unique<FDRegionList>();
  // The values are first column, first row, last column and last row, ends included: columns 30 to
  // 159 and rows 20 to 139, the same 120 x 130 area that is cropped below.
  regions->append(FDRegion{30, 20, 159, 139});
  std::unique_ptr<FDFaceCandidateList> found = impl.verifyInRegion(image, std::move(regions));
  ASSERT_NE(found, nullptr);
  ASSERT_EQ(found->size(), 1);
  // The region's origin is added to the pair: (50 + 20, 40 + 30) = (70, 70) for the first eye and
  // (52 + 20, 70 + 30) = (72, 100) for the second.
  EXPECT_EQ(found->current()->eye1.row, 70.0f);
  EXPECT_EQ(found->current()->eye1.column, 70.0f);
  EXPECT_EQ(found->current()->eye2.row, 72.0f);
  EXPECT_EQ(found->current()->eye2.column, 100.0f);
  const double inRegion = found->currentScore();
  EXPECT_EQ(impl.verifyEyePairs(iemRopCrop(image, 20, 30, 120, 130))->currentScore(), inRegion);

  auto outside = std::make_unique<FDRegionList>();
  // The image's last column is 259, so a last column of 260 is one too far and the region is
  // refused, not clipped.
  outside->append(FDRegion{30, 20, 260, 139});
  EXPECT_EQ(impl.verifyInRegion(image, std::move(outside)), nullptr);
  auto inverted = std::make_unique<FDRegionList>();
  // The last column, 29, lies before the first, 30.
  inverted->append(FDRegion{30, 20, 29, 139});
  EXPECT_EQ(impl.verifyInRegion(image, std::move(inverted)), nullptr);
  EXPECT_EQ(impl.verifyInRegion(image, std::make_unique<FDRegionList>()), nullptr);
}

TEST_F(FDFaceDetectorTest, ReadyPatchIsScoredAtTheCanonicalEyes) {
  IemTImage<unsigned char> patch(1, 56, 56);
  // The sum reaches 275 and wraps in the byte, so pixel (55, 55) holds 19; the pixel checked below
  // is small enough not to wrap.
  for (std::int32_t r = 0; r < 56; ++r)
    for (std::int32_t c = 0; c < 56; ++c) patch.getTPlane(0).getRow(r)[c] = static_cast<unsigned char>(r * 4 + c);
  FDS2FaceDetectorImpl impl(&data());
  std::unique_ptr<FDFaceCandidateList> found = impl.verifyPatch(patch);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->current()->eye1.row, 28.0f);
  EXPECT_EQ(found->current()->eye1.column, 20.0f);
  EXPECT_EQ(found->current()->eye2.column, 35.0f);
  EXPECT_EQ(found->currentScore(), data().score(0));
  // The patch reaches buffer 0 without resampling: 3 * 4 + 5 = 17.
  EXPECT_EQ(data().patches[0].getRow(3)[5], 17);
  EXPECT_EQ(impl.verifyPatch(greyImage(100, 100)), nullptr);
}

TEST(FDFaceDetector, WithoutDataOrAReadyVerifierNothingIsVerified) {
  FDFaceDetector none(nullptr);
  EXPECT_EQ(none.implementation(), nullptr);
  EXPECT_EQ(none.verifyEyePairs(greyImage(10, 10)), nullptr);
  // A missing folder does not make the constructor throw; the object exists but is not ready.
  FDTFVData unloaded("/nonexistent-training-folder", 3, 1);
  EXPECT_FALSE(unloaded.isReady());
  // With a pair set, the null results below cannot be put down to an empty pair list.
  unloaded.eyePairs().setPair(5, 5, 5, 9);
  FDS2FaceDetectorImpl impl(&unloaded);
  EXPECT_EQ(impl.verifyEyePairs(greyImage(10, 10)), nullptr);
  EXPECT_EQ(impl.verifyEyePairsWorst(greyImage(10, 10)), nullptr);
  EXPECT_EQ(impl.verifyPatch(greyImage(56, 56)), nullptr);
  auto regions = std::make_unique<FDRegionList>();
  // The region covers the whole 10 x 10 image and is valid in itself, so the null comes from the
  // data not being ready.
  regions->append(FDRegion{0, 0, 9, 9});
  EXPECT_EQ(impl.verifyInRegion(greyImage(10, 10), std::move(regions)), nullptr);
}

TEST(FDTFVData, CutWritesTheBuffersOfEveryFlagCombination) {
  FDDesignedData designed;
  FDTFVData &d = *designed;
  FDEyePairList canonical;
  d.canonicalEyePairs(canonical);
  ASSERT_EQ(canonical.nextId(), 3);
  IemTPlane<short> source(200, 200);
  // The value r + 2c is linear in the position, so the expected samples can be worked out by hand.
  for (std::int32_t r = 0; r < 200; ++r)
    for (std::int32_t c = 0; c < 200; ++c) source.getRow(r)[c] = static_cast<short>(r + 2 * c);
  struct Case {
    std::int32_t views;
    bool mirrored;
    bool orderKnown;
    std::int32_t slots;
  };
  // The slots are the views, doubled when mirrored and doubled again when the eye order is open: 3
  // * 2 * 2 = 12 and 2 * 2 * 2 = 8.
  for (const Case c : {Case{1, false, true, 1}, Case{1, true, true, 2}, Case{1, false, false, 2},
                       Case{3, true, false, 12}, Case{2, true, false, 8}}) {
    d.views = c.views;
    d.mirroredViews = c.mirrored;
    d.eyeOrderKnown = c.orderKnown;
    // The canonical eyes are 15 columns apart and these are 30 apart, so one patch pixel spans two
    // image pixels. Patch pixel (28, 20) falls on the first eye, (100, 100), whose value is 100 +
    // 200 = 300.
    d.cropPatches(source, canonical, 100, 100, 100, 130, 56, 56);
    EXPECT_EQ(d.patchSlots, c.slots);
    // Buffer 0 is always the plain view: (k, l) samples (44 + 2k, 60 + 2l).
    EXPECT_EQ(d.patches[0].getRow(28)[20], 300);
    if (!c.orderKnown) {
      // The swapped pair is turned half round: (k, l) samples
      // (156 - 2k, 170 - 2l).
      const IemTPlane<short> &swapped = d.patches[static_cast<std::size_t>(c.slots / 2)];
      // With the eyes swapped, the first canonical eye falls on (100, 130).
      EXPECT_EQ(swapped.getRow(28)[20], 100 + 2 * 130);
      EXPECT_EQ(swapped.getRow(10)[3], (156 - 20) + 2 * (170 - 6));
    }
    if (c.mirrored) {
      // The mirrored views follow the plain ones, so the first is buffer 2 when there are two
      // views. Column 20 moves to 55 - 20 = 35.
      EXPECT_EQ(d.patches[static_cast<std::size_t>(c.views)].getRow(28)[35], 300);
    }
  }
  // mirroredViews is still true from the last case, so four views would need 4 * 2 * 2 = 16
  // buffers, more than the twelve there are.
  d.views = 4;
  d.eyeOrderKnown = false;
  EXPECT_THROW(d.cropPatches(source, canonical, 100, 100, 100, 130, 56, 56), std::out_of_range);
}
