// A slide roll (roll type 4, the CP-Balance path) through the exports with
// the engine's own paths over the authored parameter data and the engine's
// default capability states: a synthetic slide analyses and renders, a
// neutral patch stays close to neutral, a frame below the analysis size
// renders unchanged, and a later session over another folder does the same.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "OrvAuthoredDataItems.h"
#include "piSessionFixture.h"

namespace pi_orvane_slide_roll_test {

using namespace pi_session_fixture;
namespace fs = std::filesystem;

// A band-interleaved slide: a grey wedge with a warm cast, and a neutral
// patch at the centre.
struct Slide {
  Slide(std::int32_t width, std::int32_t height)
      : width(width), height(height), in(static_cast<std::size_t>(width) * height * 3), out(in.size(), -1) {
    const std::size_t plane = static_cast<std::size_t>(width) * height;
    for (std::int32_t y = 0; y < height; ++y)
      for (std::int32_t x = 0; x < width; ++x) {
        const std::size_t at = static_cast<std::size_t>(y) * width + x;
        const int level = 900 + (2400 * x) / width;
        const bool patch = inPatch(x, y);
        in[at] = static_cast<std::int16_t>(patch ? 2000 : level + 150);
        in[plane + at] = static_cast<std::int16_t>(patch ? 2000 : level);
        in[2 * plane + at] = static_cast<std::int16_t>(patch ? 2000 : level - 150);
      }
    std::memset(&record, 0, sizeof record);
    record.inPlanes = in.data();
    record.outPlanes = out.data();
    record.width = width;
    record.height = height;
    record.rollType = 4;
    record.productCode = -1;
    record.genCode = -1;
  }
  bool inPatch(std::int32_t x, std::int32_t y) const {
    return std::abs(x - width / 2) < width / 8 && std::abs(y - height / 2) < height / 8;
  }
  std::int16_t sample(std::int32_t x, std::int32_t y, int band) const {
    return out[static_cast<std::size_t>(band) * width * height + static_cast<std::size_t>(y) * width + x];
  }
  std::int32_t width, height;
  std::vector<std::int16_t> in;
  std::vector<std::int16_t> out;
  PIPlanarImage record;
};

// An installation folder with the engine's own thirteen paths set up from
// the authored data.
void installAuthoredData(const fs::path &base) {
  fs::create_directories(base / "Logs");
  fs::create_directories(base / "orvaneInstallDir" / "orvaneCacheDir");
  fs::create_directories(base / "orvaneInstallDir" / "dataPathItems");
  orv_testing::writeAuthoredDataItems(base / "orvaneInstallDir" / "dataPathItems");
}

class SlideRoll : public PIInstallation {
 protected:
  void SetUp() override {
    PIInstallation::SetUp();
    OrvInitImpl::pathFactories = &OrvInitImpl::engineFactories;
    installAuthoredData(base.path());
    ASSERT_EQ(begin(), 0) << log();
  }
  // Analyses and renders one slide as roll `rollId` with the engine's
  // default capability states (no settings file); the log is `logText`'s.
  template <class Log>
  void balanceNeutralPatch(std::int32_t rollId, Log logText) {
    Slide slide(240, 160);
    ASSERT_EQ(PIOrvaneStartNewRoll(rollId, 4), 1) << logText();
    ASSERT_EQ(PIOrvaneAddScene(rollId, 1, &slide.record), 1) << logText();
    ASSERT_EQ(PIOrvaneEndRoll(rollId, 4), 1) << logText();
    ASSERT_EQ(PIOrvaneAnalyzeRoll(rollId), 1) << logText();
    ASSERT_EQ(PIOrvaneColorSceneBalancePlanar(rollId, 1, &slide.record), 1) << logText();
    EXPECT_NE(slide.out, slide.in) << "the slide was rendered through an empty pack";
    for (const std::int16_t sample : slide.out) {
      ASSERT_GE(sample, 0);
      ASSERT_LE(sample, 4095);
    }
    const std::int32_t x = slide.width / 2, y = slide.height / 2;
    const int red = slide.sample(x, y, 0), green = slide.sample(x, y, 1), blue = slide.sample(x, y, 2);
    EXPECT_LE(std::abs(red - green), 60) << red << " " << green << " " << blue;
    EXPECT_LE(std::abs(blue - green), 60) << red << " " << green << " " << blue;
    EXPECT_EQ(PIOrvaneDeleteRoll(rollId), 1);
    EXPECT_EQ(logText().find("Error"), std::string::npos) << logText();
  }
};

TEST_F(SlideRoll, ASlideIsAnalysedAndRenderedWithItsNeutralPatchKept) {
  balanceNeutralPatch(1, [this] { return log(); });
}

TEST_F(SlideRoll, AFrameBelowTheAnalysisSizeRendersUnchanged) {
  Slide slide(100, 300);
  ASSERT_EQ(PIOrvaneStartNewRoll(2, 4), 1) << log();
  ASSERT_EQ(PIOrvaneAddScene(2, 1, &slide.record), 1) << log();
  ASSERT_EQ(PIOrvaneEndRoll(2, 4), 1) << log();
  ASSERT_EQ(PIOrvaneAnalyzeRoll(2), 1) << log();
  ASSERT_EQ(PIOrvaneColorSceneBalancePlanar(2, 1, &slide.record), 1) << log();
  EXPECT_EQ(slide.out, slide.in);
  EXPECT_EQ(PIOrvaneDeleteRoll(2), 1);
  EXPECT_EQ(log().find("Error"), std::string::npos) << log();
}

// A later session over a folder of its own with the authored data.
struct LaterSession {
  LaterSession() { installAuthoredData(folder.path()); }
  std::int32_t begin() const {
    const std::u16string wideFolder = wide(folder.path().string());
    return PIBegin(wideFolder.c_str(), 0, 0, nullptr, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
  }
  std::string log() const { return readFile(folder.path() / "Logs" / "KorvelErrorLogPI.txt"); }
  korvel::testing::TempDir folder;
};

// The balance's parameter files live in the cache of the engine that
// installed them: a session after another, over another folder, installs
// them again into its own.
TEST_F(SlideRoll, ASecondSessionOverAnotherFolderAnalysesSlides) {
  balanceNeutralPatch(1, [this] { return log(); });
  PIEnd();
  const LaterSession second;
  ASSERT_EQ(second.begin(), 0) << second.log();
  balanceNeutralPatch(2, [&] { return second.log(); });
  PIEnd();
}

// The slide path alone, the other paths placeholders: no camera path's
// start installs the digital balance's files, which the slide path's
// balance installs itself when it is first made in an engine.
OrvInitImpl::PathFactoryTable slidePathOnly() {
  OrvInitImpl::PathFactoryTable table = kTestPaths;
  for (std::size_t at = 0; at < table.size(); ++at)
    if (std::string(kPathNames[at]) == "CP-Balance") table[at] = OrvInitImpl::engineFactories[at];
  return table;
}

TEST_F(SlideRoll, EachEngineStartInstallsTheBalanceFilesAgain) {
  PIEnd();
  const OrvInitImpl::PathFactoryTable table = slidePathOnly();
  OrvInitImpl::pathFactories = &table;
  for (int session = 0; session < 2; ++session) {
    SCOPED_TRACE(session);
    const LaterSession later;
    ASSERT_EQ(later.begin(), 0) << later.log();
    balanceNeutralPatch(session + 1, [&] { return later.log(); });
    PIEnd();
  }
}

}  // namespace pi_orvane_slide_roll_test
