// Colour-negative rolls through the eight exports with the engine's own
// paths and the project's authored parameter data: roll types 1 and 2 run
// CN-Enhanced, 3 CN-Fastray. A synthetic roll of density planes (a grey
// wedge under an orange mask, with grey patches) is analysed and rendered;
// the grey patches come out much closer to neutral than the mask left them
// (CN-Fastray balancing every frame to the roll's grey).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CnAuthoredInstall.h"
#include "CnSyntheticNegative.h"
#include "PIExports.h"
#include "PIPlanarImage.h"
#include "temp_dir.h"

namespace cn_paths_roll_test {

namespace fs = std::filesystem;
using cn_testing::Negative;

// An installation whose engine folders hold the authored parameter data.
class CnRoll : public ::testing::TestWithParam<std::int32_t> {
 protected:
  void SetUp() override {
    fs::create_directories(base / "Logs");
    fs::create_directories(base / "orvaneInstallDir" / "orvaneCacheDir");
    cn_testing::writeAuthoredInstall(base / "orvaneInstallDir");
    const std::string folder = base.path().string();
    const std::u16string wide(folder.begin(), folder.end());
    ASSERT_EQ(PIBegin(wide.c_str(), 0, 0, nullptr, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr), 0) << log();
  }
  void TearDown() override { PIEnd(); }

  std::string log() const {
    std::ifstream stream(base / "Logs" / "KorvelErrorLogPI.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
  }

  korvel::testing::TempDir base;
};

TEST_P(CnRoll, EveryFrameIsAnalysedAndRenderedWithItsGreysNearNeutral) {
  const std::int32_t rollType = GetParam();
  std::vector<Negative> frames;
  for (double stops : {-1.0, -0.5, 0.0, 0.0, 0.5, 1.0}) frames.emplace_back(600, 400, stops);
  ASSERT_EQ(PIOrvaneStartNewRoll(7, rollType), 1) << log();
  for (std::size_t i = 0; i < frames.size(); ++i) {
    frames[i].record.rollType = rollType;
    ASSERT_EQ(PIOrvaneAddScene(7, static_cast<std::int32_t>(i + 1), &frames[i].record), 1) << log();
  }
  ASSERT_EQ(PIOrvaneEndRoll(7, rollType), 1) << log();
  ASSERT_EQ(PIOrvaneAnalyzeRoll(7), 1) << log();
  for (std::size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(i);
    Negative &frame = frames[i];
    ASSERT_EQ(PIOrvaneColorSceneBalancePlanar(7, static_cast<std::int32_t>(i + 1), &frame.record), 1) << log();
    EXPECT_EQ(std::count(frame.out.begin(), frame.out.end(), std::int16_t{-1}), 0);
    for (int patch = 0; patch < 3; ++patch) {
      // The mask leaves the input's channels hundreds of codes apart.
      ASSERT_GT(frame.spread(frame.in, patch), 500.0);
      EXPECT_LT(frame.spread(frame.out, patch), 150.0) << "patch " << patch;
    }
  }
  EXPECT_EQ(PIOrvaneDeleteRoll(7), 1);
}

TEST_P(CnRoll, AFrameTooSmallToAnalyseRendersUnchanged) {
  const std::int32_t rollType = GetParam();
  Negative small(100, 80, 0.0), usable(600, 400, 0.0);
  small.record.rollType = usable.record.rollType = rollType;
  ASSERT_EQ(PIOrvaneStartNewRoll(9, rollType), 1) << log();
  ASSERT_EQ(PIOrvaneAddScene(9, 1, &small.record), 1) << log();
  ASSERT_EQ(PIOrvaneAddScene(9, 2, &usable.record), 1) << log();
  ASSERT_EQ(PIOrvaneEndRoll(9, rollType), 1) << log();
  ASSERT_EQ(PIOrvaneAnalyzeRoll(9), 1) << log();
  // Left out of the roll's balance, it gets an empty pack.
  ASSERT_EQ(PIOrvaneColorSceneBalancePlanar(9, 1, &small.record), 1) << log();
  EXPECT_EQ(small.out, small.in);
  ASSERT_EQ(PIOrvaneColorSceneBalancePlanar(9, 2, &usable.record), 1) << log();
}

TEST_P(CnRoll, RefusesFramesItCannotTake) {
  const std::int32_t rollType = GetParam();
  ASSERT_EQ(PIOrvaneStartNewRoll(8, rollType), 1) << log();
  Negative tiny(1, 1, 0.0);
  tiny.record.rollType = rollType;
  tiny.record.width = 0;
  EXPECT_EQ(PIOrvaneAddScene(8, 1, &tiny.record), 0);
  EXPECT_EQ(PIOrvaneAddScene(8, 2, nullptr), 0);
  EXPECT_NE(log(), "");
}

INSTANTIATE_TEST_SUITE_P(RollTypes, CnRoll, ::testing::Values(1, 2, 3),
                         [](const auto &info) { return "Type" + std::to_string(info.param); });

}  // namespace cn_paths_roll_test
