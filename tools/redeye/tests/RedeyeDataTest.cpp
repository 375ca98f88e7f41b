#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "FDTFVData.h"
#include "RE_LVQData.h"
#include "RE_Parameters.h"
#include "RE_ParametersFixtures.h"
#include "temp_dir.h"
#include "trainRedeyeFiles.h"
#include "writeRedeyeFiles.h"

namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

fs::path shipped() { return fs::path(KORVEL_AREA_ASSETS) / "redeye"; }

TEST(RedeyeData, ShippedFilesAreWhatTheGeneratorWrites) {
  korvel::testing::TempDir dir;
  ASSERT_EQ(writeRedeyeFiles(dir.path().string()), "");
  ASSERT_EQ(trainRedeyeFiles(dir.path().string(), KORVEL_FACE_DATA_DIR), "");
  std::size_t compared = 0;
  for (const auto &entry : fs::recursive_directory_iterator(dir / "redeye")) {
    if (!entry.is_regular_file()) continue;
    const fs::path relative = fs::relative(entry.path(), dir / "redeye");
    ASSERT_TRUE(fs::exists(shipped() / relative)) << relative;
    EXPECT_EQ(contents(entry.path()), contents(shipped() / relative)) << relative << " differs from the generator";
    ++compared;
  }
  // Parameter file, two colour tables, template image, four bins, ten
  // cluster models and the LVQ data.
  EXPECT_EQ(compared, 19u);
}

// The AREA folder copied, so that the face verifier's tables (which the
// build makes) can be added, and shipped files taken away.
class RedeyeAuthoredSet : public ::testing::Test {
 protected:
  void SetUp() override { fs::copy(fs::path(KORVEL_AREA_ASSETS), dir.path(), fs::copy_options::recursive); }
  const char *initialize(RE_Parameters &p, const std::string &extra = "") {
    std::string file = (dir / kRedeyeParameterFile).string();
    if (!extra.empty()) {
      file = (dir / "redeye" / "variant.txt").string();
      std::ofstream(file, std::ios::binary) << contents(dir / kRedeyeParameterFile) << extra << "\n";
    }
    return p.Initialize(file.c_str(), 1, dir.path().string().c_str());
  }

 public:
  void addFaceTables() { writeTrainingFiles(dir / "redeye", FDTrainingDesign{}); }
  void remove(const char *name) { fs::remove(dir / "redeye" / name); }

 protected:

  korvel::testing::TempDir dir;
};

TEST_F(RedeyeAuthoredSet, FailsCleanlyOnAMissingFile) {
  const std::pair<std::function<void(RedeyeAuthoredSet &)>, const char *> steps[] = {
      {[](RedeyeAuthoredSet &) {}, "Can't load face detection parameter data (-11)"},
      {[](RedeyeAuthoredSet &t) { t.addFaceTables(); }, nullptr},
      {[](RedeyeAuthoredSet &t) { t.remove("lvq.txt"); }, "Can't open LVQDataFileName file (-20)"},
      {[](RedeyeAuthoredSet &t) { t.remove("clusters/PairClusters.txt"); }, "Can't read PairClusters (-11)"},
      {[](RedeyeAuthoredSet &t) { t.remove("clusters/FaceClusters.txt"); }, "Can't read FaceClusters (-7)"},
  };
  for (const auto &[change, error] : steps) {
    change(*this);
    RE_Parameters p;
    EXPECT_STREQ(initialize(p), error);
  }
}

TEST_F(RedeyeAuthoredSet, LoadsTheTrainedModels) {
  addFaceTables();
  RE_Parameters p;
  ASSERT_STREQ(initialize(p), nullptr);
  const std::pair<const RE_ClusterModel *, std::int32_t> models[] = {
      {&p.FaceClusters, 6},     {&p.NonFaceClusters, 6},     {&p.DefectClusters1, 10}, {&p.NonDefectClusters1, 10},
      {&p.DefectClusters2, 14}, {&p.NonDefectClusters2, 14}, {&p.PairClusters, 21},    {&p.NonPairClusters, 21},
      {&p.ResultsClusters, 2},  {&p.NonResultsClusters, 2}};
  for (const auto &[model, features] : models) {
    EXPECT_EQ(model->featureCount(), features);
    EXPECT_GE(model->clusterCount(), 1);
    EXPECT_LE(model->clusterCount(), 3);
  }
  ASSERT_NE(p.lvqData, nullptr);
  EXPECT_GE(p.lvqData->prototypeCount(), 1);
}

TEST_F(RedeyeAuthoredSet, LoadsTheColourTablesAndTemplateImage) {
  addFaceTables();
  RE_Parameters p;
  ASSERT_STREQ(initialize(p), nullptr);
  EXPECT_EQ(p.MakeTemplates, -1);
  // The trained threshold lies among the verifier's negative scores: the
  // margin of a pair, (threshold - score) / threshold, grows with its score.
  EXPECT_LT(p.MinFaceDetectorScore, 0.0);
  EXPECT_DOUBLE_EQ(p.MinLVQDistanceRatio, 1.0);
  ASSERT_NE(p.eyeTemplateLuminance, nullptr);
  EXPECT_EQ(p.eyeTemplateLuminance->width, 64);
  EXPECT_EQ(p.eyeTemplateLuminance->height, 40);
  // One eye in the middle: its pupil dark, the skin beside and below it
  // light.
  EXPECT_LT(p.eyeTemplateLuminance->at(33, 23), 80);
  EXPECT_GT(p.eyeTemplateLuminance->at(4, 23), 150);
  EXPECT_GT(p.eyeTemplateLuminance->at(33, 36), 150);
  const auto lst = [](double r, double g, double b) {
    return std::array<double, 3>{(r + g + b) / std::sqrt(3.0), (r - b) / std::sqrt(2.0), (r + b - 2 * g) / std::sqrt(6.0)};
  };
  const auto skin = lst(198, 146, 112);
  const auto sky = lst(90, 140, 220);
  EXPECT_GT(p.SkinColor.Lookup(skin[0], skin[1], skin[2]), 0.3);
  EXPECT_EQ(p.SkinColor.Lookup(sky[0], sky[1], sky[2]), 0.0);
  // Red at hue 120: a saturated mid red is a red eye, a green is not.
  EXPECT_GT(p.REColor.Lookup(40, 120, 80), 0.3);
  EXPECT_EQ(p.REColor.Lookup(40, 240, 80), 0.0);
}

TEST_F(RedeyeAuthoredSet, LoadsTheFaceTablesTheBuildTrained) {
  fs::copy(fs::path(KORVEL_FACE_DATA_DIR) / "S2", dir / "redeye" / "S2");
  RE_Parameters p;
  ASSERT_STREQ(initialize(p), nullptr);
  ASSERT_NE(p.faceVerifierData, nullptr);
  EXPECT_TRUE(p.faceVerifierData->isReady());
}

TEST_F(RedeyeAuthoredSet, ShippedBinsReadBackWithTheFilesParameters) {
  addFaceTables();
  RE_Parameters onDemand;
  ASSERT_STREQ(initialize(onDemand), nullptr);
  RE_Parameters read;
  ASSERT_STREQ(initialize(read, "MakeTemplates 0"), nullptr);
  EXPECT_EQ(read.NoAngles, 7);
  EXPECT_EQ(read.NoSeparations, 4);
  EXPECT_EQ(read.Pad, onDemand.Pad);
  // The untilted template of the largest separation, at scale 1.5 of a
  // template eye distance of 48 brought to 24: 48 x 30 and a margin of 4.
  const JImage8 &largest = read.leftTemplates[3][3];
  EXPECT_EQ(largest.width, 48 + 2 * 4);
  EXPECT_EQ(largest.height, 30 + 2 * 4);
}

}  // namespace
