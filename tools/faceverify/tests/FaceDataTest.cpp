/*
 * Tests the face tables from two sides. The shipped tables are loaded once and must separate
 * freshly drawn faces from non-faces through the detector itself, not through the trainer's own
 * scoring. The generator is then run small into temporary folders, to show that its output depends
 * on the seed alone and that the verifier's loader accepts it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "FDFaceDetector.h"
#include "FDTFVData.h"
#include "FaceRandom.h"
#include "IemTImage.h"
#include "drawFace.h"
#include "drawNonFace.h"
#include "makeFaceData.h"
#include "temp_dir.h"

namespace {

// Seeds the shipped tables were not trained or calibrated on.
constexpr std::uint64_t kHeldOutSeed = 977;
// Pictures per class; the 95% bounds below come to 285 of them.
constexpr std::int32_t kHeldOut = 300;

// The score the red-eye detector would see for the sample's eye pair.
double detectorScore(FDTFVData &data, const FaceSample &sample) {
  IemTImage<unsigned char> image(1, FaceSample::kCanvas, FaceSample::kCanvas);
  for (std::int32_t r = 0; r < FaceSample::kCanvas; ++r)
    std::copy(sample.image.getRow(r), sample.image.getRow(r) + FaceSample::kCanvas, image.getTPlane(0).getRow(r));
  // The data object is shared by all calls, so the pair of the previous sample has to go before
  // this one is set.
  data.eyePairs().clear();
  data.eyePairs().setPair(sample.r1, sample.c1, sample.r2, sample.c2);
  FDFaceDetector detector(&data);
  std::unique_ptr<FDFaceCandidateList> found = detector.verifyEyePairs(image);
  // Without exactly one candidate the score falls below any threshold: a face then counts as
  // missed, a non-face as rejected.
  if (found == nullptr || found->size() != 1) return -1e300;
  return found->currentScore();
}

// A file that cannot be opened yields an empty vector, not an error.
std::vector<char> bytesOf(const std::filesystem::path &path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Every file of a training folder, in a fixed order.
std::vector<std::vector<char>> folderBytes(const std::filesystem::path &folder) {
  // Index 0 is the attribute file; after it hA n sits at 2n - 1 and decoderA n at 2n, 35 entries
  // in all.
  std::vector<std::vector<char>> files{bytesOf(folder / "S2" / "attributeFileL")};
  for (int n = 1; n <= 17; ++n) {
    files.push_back(bytesOf(folder / "S2" / ("hA" + std::to_string(n))));
    files.push_back(bytesOf(folder / "S2" / ("decoderA" + std::to_string(n))));
  }
  return files;
}

// A run small enough for a unit test; its tables mean little.
FaceDataSettings smallRun() {
  // The seed keeps its default, so two small runs are alike unless the caller changes it.
  FaceDataSettings small;
  small.faces = 30;
  small.nonFaces = 60;
  small.checks = 20;
  return small;
}

}  // namespace

class FaceDataShippedTest : public ::testing::Test {
 protected:
  // Runs once for the suite, so the tests share one loaded table set and its load time.
  static void SetUpTestSuite() {
    const auto start = std::chrono::steady_clock::now();
    data = new FDTFVData(KORVEL_FACE_DATA_DIR, 3, 1);
    loadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  static void TearDownTestSuite() {
    delete data;
    data = nullptr;
  }
  void SetUp() override {
    // A failed assertion here keeps the test body from running on tables that did not load.
    ASSERT_TRUE(data->isReady()) << "no face data under " << KORVEL_FACE_DATA_DIR;
    data->useRedEyeSettings();
    RecordProperty("load_seconds", std::to_string(loadSeconds));
  }
  static FDTFVData *data;
  static double loadSeconds;
};

FDTFVData *FaceDataShippedTest::data = nullptr;
double FaceDataShippedTest::loadSeconds = 0.0;

TEST_F(FaceDataShippedTest, HeldOutFacesScoreAboveTheThreshold) {
  FaceRandom random(kHeldOutSeed);
  std::int32_t taken = 0;
  // The comparison adds 1 for each face above the threshold.
  for (std::int32_t i = 0; i < kHeldOut; ++i) taken += detectorScore(*data, drawFace(random)) > kCheckThreshold;
  EXPECT_GE(taken, kHeldOut * 95 / 100) << taken << " of " << kHeldOut << " faces";
}

TEST_F(FaceDataShippedTest, HeldOutNonFacesScoreAtOrBelowTheThreshold) {
  // A seed of its own, so these pictures do not repeat the stream of the face test.
  FaceRandom random(kHeldOutSeed + 1);
  std::int32_t rejected = 0;
  for (std::int32_t i = 0; i < kHeldOut; ++i)
    rejected += detectorScore(*data, drawNonFace(random)) <= kCheckThreshold;
  EXPECT_GE(rejected, kHeldOut * 95 / 100) << rejected << " of " << kHeldOut << " non-faces";
}

TEST_F(FaceDataShippedTest, AFaceOutscoresItsOwnMisalignedAndBareCuts) {
  // The same drawing, cut at its eyes and cut off them: what the tables
  // reward is the face at the canonical eye positions, not the picture.
  FaceRandom random(kHeldOutSeed + 2);
  std::int32_t better = 0;
  constexpr std::int32_t n = 50;
  for (std::int32_t i = 0; i < n; ++i) {
    FaceSample face = drawFace(random);
    const double atEyes = detectorScore(*data, face);
    // Both eyes move up 20 rows, which keeps their spacing and tilt. The score at the true eyes
    // must be taken before this, as the sample is changed in place.
    face.r1 -= 20.0f;
    face.r2 -= 20.0f;
    better += atEyes > detectorScore(*data, face);
  }
  // Integer division makes the bound 47 of 50.
  EXPECT_GE(better, n * 95 / 100);
}

TEST(FaceDataGeneratorTest, SameSeedWritesTheSameBytesAndAnotherSeedOthers) {
  korvel::testing::TempDir dir;
  const FaceDataSettings small = smallRun();
  makeFaceData((dir.path() / "a").string(), small);
  makeFaceData((dir.path() / "b").string(), small);
  FaceDataSettings other = small;
  other.seed += 1;
  makeFaceData((dir.path() / "c").string(), other);
  const std::vector<std::vector<char>> a = folderBytes(dir.path() / "a");
  // Entry 1 is hA1. Its exact size is asserted first, so a missing file read as empty cannot pass
  // the comparisons below for it.
  ASSERT_EQ(a[1].size(), 78732u);
  EXPECT_EQ(a, folderBytes(dir.path() / "b"));
  // One differing table is enough to show that the seed reaches the output.
  EXPECT_NE(a[1], folderBytes(dir.path() / "c")[1]);
}

TEST(FaceDataGeneratorTest, ASmallRunLoadsThroughTheVerifiersLoader) {
  korvel::testing::TempDir dir;
  const FaceDataSettings small = smallRun();
  makeFaceData(dir.path().string(), small);
  // Loaded with the same arguments as the shipped tables.
  FDTFVData data(dir.path().string(), 3, 1);
  ASSERT_TRUE(data.isReady());
  EXPECT_EQ(data.getVerifier().s2()->entryCount, 17);
  // Indices count from 0, so the last of the 17 entries holds 16.
  EXPECT_EQ(data.getVerifier().s2()->attributeEntries[16].index, 16);
}
