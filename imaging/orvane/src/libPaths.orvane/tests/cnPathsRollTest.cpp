// Colour-negative rolls through the eight exports with the engine's own
// paths and the project's authored parameter data: roll types 1 and 2 run
// CN-Enhanced, 3 CN-Fastray. A synthetic roll of density planes (a grey
// wedge under an orange mask, with grey patches) is analysed and rendered;
// on CN-Enhanced the grey patches come out much closer to neutral than the
// mask left them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PIExports.h"
#include "PIPlanarImage.h"
#include "CnAuthoredInstall.h"
#include "temp_dir.h"

namespace cn_paths_roll_test {

namespace fs = std::filesystem;

// The film's mask densities per channel in code values; a frame's "dmin".
constexpr std::int16_t kMask[3] = {420, 760, 980};
// Film contrast in code values per decade of exposure.
constexpr double kCodesPerDecade = 650.0;

// A negative of a grey wedge with three grey patches (3 %, 18 %, 60 %),
// exposed by `stops` from normal, as density planes: higher exposure,
// higher density, every channel over its mask.
struct Negative {
  Negative(std::int32_t width, std::int32_t height, double stops)
      : in(static_cast<std::size_t>(width) * height * 3), out(in.size(), -1), width(width), height(height) {
    for (std::int32_t y = 0; y < height; ++y)
      for (std::int32_t x = 0; x < width; ++x) {
        double reflectance = 0.02 + 0.9 * x / (width - 1.0);
        if (const int patch = patchAt(x, y); patch >= 0) reflectance = kPatches[patch];
        const double exposure = reflectance * std::pow(2.0, stops);
        for (int k = 0; k < 3; ++k) {
          const double code = kMask[k] + 1200.0 + kCodesPerDecade * std::log10(exposure / 0.18);
          in[k * plane() + static_cast<std::size_t>(y) * width + x] =
              static_cast<std::int16_t>(std::clamp(code, 0.0, 4095.0));
        }
      }
    std::memset(&record, 0, sizeof record);
    record.inPlanes = in.data();
    record.outPlanes = out.data();
    record.width = width;
    record.height = height;
    for (int k = 0; k < 3; ++k) record.dmin[k] = kMask[k];
    // The roll's statistics are kept per film product and generation.
    record.productCode = 1;
    record.genCode = 1;
  }
  static constexpr double kPatches[3] = {0.03, 0.18, 0.60};
  std::size_t plane() const { return static_cast<std::size_t>(width) * height; }
  // The patches sit in the middle row band, at a quarter, a half and three
  // quarters of the width.
  int patchAt(std::int32_t x, std::int32_t y) const {
    if (y < height * 2 / 5 || y >= height * 3 / 5) return -1;
    for (int p = 0; p < 3; ++p) {
      const std::int32_t centre = width * (p + 1) / 4;
      if (x >= centre - width / 16 && x < centre + width / 16) return p;
    }
    return -1;
  }
  // The largest difference between channel means over a patch's core.
  double spread(const std::vector<std::int16_t> &planes, int patch) const {
    double sum[3] = {0, 0, 0};
    int count = 0;
    const std::int32_t centre = width * (patch + 1) / 4;
    for (std::int32_t y = height * 9 / 20; y < height * 11 / 20; ++y)
      for (std::int32_t x = centre - width / 32; x < centre + width / 32; ++x, ++count)
        for (int k = 0; k < 3; ++k) sum[k] += planes[k * plane() + static_cast<std::size_t>(y) * width + x];
    const double mean[3] = {sum[0] / count, sum[1] / count, sum[2] / count};
    return *std::max_element(mean, mean + 3) - *std::min_element(mean, mean + 3);
  }
  std::vector<std::int16_t> in;
  std::vector<std::int16_t> out;
  std::int32_t width;
  std::int32_t height;
  PIPlanarImage record;
};

// An installation whose engine folders hold the authored parameter data.
class CnRoll : public ::testing::TestWithParam<std::int32_t> {
 protected:
  void SetUp() override {
    fs::create_directories(base / "Logs");
    fs::create_directories(base / "orvaneInstallDir" / "orvaneCacheDir");
    cn_testing::writeAuthoredInstall(base / "orvaneInstallDir");
    // The noise-table reduction stays off: its render operation cannot yet
    // produce the strips the render asks of it.
    std::string settings;
    for (const char *set : {"ColorNegStandard", "ColorNegPremium", "ColorNegFastRay"})
      settings += std::string("[SOFTWARE\\Korvel\\KorvelIma\\") + set + "]\nnra=dword:0\n";
    cn_testing::writeInstallFile(base / "KorvelIma.reg", settings);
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
      // CN-Fastray balances by the scene's own balance positions, which
      // a frame of the exports does not carry: its scan stays as it is.
      if (rollType == 3)
        EXPECT_EQ(frame.spread(frame.out, patch), frame.spread(frame.in, patch)) << "patch " << patch;
      else
        EXPECT_LT(frame.spread(frame.out, patch), 150.0) << "patch " << patch;
    }
  }
  EXPECT_EQ(PIOrvaneDeleteRoll(7), 1);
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
