// A camera frame through the exported roll functions on the engine's own
// paths and the authored parameter data: roll type 0 runs DC-Premium, whose
// analysis and render keep a grey patch grey. A process of its own: the
// capability classes are set up once per process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "OrvAuthoredDataItems.h"
#include "OrvInit.h"
#include "PIExports.h"
#include "piSessionFixture.h"

namespace dc_premium_roll_test {

namespace fs = std::filesystem;
using pi_session_fixture::PIInstallation;

// A neutral scene of band-interleaved 12-bit ROM planes: a grey gradient
// around a grey patch in the middle third.
struct CameraFrame {
  CameraFrame(std::int32_t width, std::int32_t height) : width(width), height(height) {
    const std::size_t plane = static_cast<std::size_t>(width) * height;
    in.resize(plane * 3);
    out.assign(plane * 3, -1);
    for (std::int32_t y = 0; y < height; ++y)
      for (std::int32_t x = 0; x < width; ++x)
        for (std::int32_t b = 0; b < 3; ++b) {
          const bool grey = inPatch(x, y);
          const int value = grey ? 1500 : 600 + (2400 * x) / width + (600 * y) / height;
          in[b * plane + static_cast<std::size_t>(y) * width + x] = static_cast<std::int16_t>(value);
        }
    std::memset(&record, 0, sizeof record);
    record.inPlanes = in.data();
    record.outPlanes = out.data();
    record.width = width;
    record.height = height;
    record.rollType = 0;
    record.productCode = -1;
  }
  bool inPatch(std::int32_t x, std::int32_t y) const {
    return x >= width / 3 && x < 2 * width / 3 && y >= height / 3 && y < 2 * height / 3;
  }
  // The mean of band b over the inner half of the patch.
  double patchMean(std::int32_t b) const {
    const std::size_t plane = static_cast<std::size_t>(width) * height;
    double sum = 0.0;
    int count = 0;
    for (std::int32_t y = 5 * height / 12; y < 7 * height / 12; ++y)
      for (std::int32_t x = 5 * width / 12; x < 7 * width / 12; ++x, ++count)
        sum += out[b * plane + static_cast<std::size_t>(y) * width + x];
    return sum / count;
  }
  std::int32_t width, height;
  std::vector<std::int16_t> in, out;
  PIPlanarImage record;
};

class DcPremiumRoll : public PIInstallation {
 protected:
  void SetUp() override {
    PIInstallation::SetUp();
    // The engine's own paths over the authored parameter folders.
    OrvInitImpl::pathFactories = &OrvInitImpl::engineFactories;
    const fs::path items = base / "orvaneInstallDir" / "dataPathItems";
    orv_testing::writeAuthoredDataItems(items);
    ASSERT_EQ(begin(), 0) << log();
  }
  // One frame through a roll of type 0, from start to render and delete.
  ::testing::AssertionResult renderRoll(std::int32_t roll, CameraFrame &frame) {
    const bool done = PIOrvaneStartNewRoll(roll, 0) == 1 && PIOrvaneAddScene(roll, 1, &frame.record) == 1 &&
                      PIOrvaneEndRoll(roll, 0) == 1 && PIOrvaneAnalyzeRoll(roll) == 1 &&
                      PIOrvaneColorSceneBalancePlanar(roll, 1, &frame.record) == 1;
    const bool deleted = PIOrvaneDeleteRoll(roll) == 1;
    if (done && deleted) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << log();
  }
};

TEST_F(DcPremiumRoll, ACameraFrameIsAnalysedAndRenderedWithItsGreyKept) {
  // The digital set's own defaults, the tone scale included.
  CameraFrame frame(600, 400);
  ASSERT_TRUE(renderRoll(1, frame));
  EXPECT_NE(frame.out, frame.in) << "the frame was rendered through an empty pack";
  const double red = frame.patchMean(0), green = frame.patchMean(1), blue = frame.patchMean(2);
  const double mean = (red + green + blue) / 3.0;
  // A mid grey stays a mid tone: the balance may move it by a stop or so,
  // the tone scale must not crush it towards black.
  EXPECT_GT(mean, 600.0) << red << " " << green << " " << blue;
  EXPECT_LT(mean, 3500.0) << red << " " << green << " " << blue;
  EXPECT_NEAR(red, mean, 0.05 * mean) << red << " " << green << " " << blue;
  EXPECT_NEAR(green, mean, 0.05 * mean) << red << " " << green << " " << blue;
  EXPECT_NEAR(blue, mean, 0.05 * mean) << red << " " << green << " " << blue;
  // The gradient keeps its order: darker input stays darker output.
  const std::size_t row = static_cast<std::size_t>(frame.height / 6) * frame.width;
  EXPECT_LT(frame.out[row + frame.width / 4], frame.out[row + 3 * frame.width / 4]);
  EXPECT_EQ(log().find("Error"), std::string::npos) << log();
}

TEST_F(DcPremiumRoll, SwitchingTheToneScaleOffKeepsTheGreyWhereTheBalancePutIt) {
  // The tone scale of a balanced mid grey is near the identity: with it on
  // or off the patch renders to nearly the same value.
  const auto renderedPatch = [this](std::int32_t roll) {
    CameraFrame frame(600, 400);
    EXPECT_TRUE(renderRoll(roll, frame));
    return (frame.patchMean(0) + frame.patchMean(1) + frame.patchMean(2)) / 3.0;
  };
  const double on = renderedPatch(3);
  // A settings file replaces the defaults whole, so it lists them all.
  writeSettings(
      "[SOFTWARE\\Korvel\\KorvelIma\\Digital]\n"
      "area=dword:1\ncolor=dword:1\ncontrast=dword:1\nderender=dword:1\nflare=dword:1\n"
      "flesh sba=dword:1\nlighting=dword:1\nnoiseTable=dword:0\nPFD=dword:1\nsba=dword:1\n"
      "shasta=dword:0\ntoneHelper=dword:1\n");
  const double off = renderedPatch(4);
  EXPECT_GT(off, 600.0);
  EXPECT_NEAR(on, off, 0.1 * off);
}

TEST_F(DcPremiumRoll, TinyAndEmptyFramesRenderUnchanged) {
  for (const auto &[width, height] : {std::pair{106, 500}, std::pair{3, 2}}) {
    CameraFrame frame(width, height);
    ASSERT_TRUE(renderRoll(2, frame)) << width << " x " << height;
    EXPECT_EQ(frame.out, frame.in) << width << " x " << height;
  }
}

}  // namespace dc_premium_roll_test
