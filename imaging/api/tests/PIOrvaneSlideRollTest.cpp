// A slide roll (roll type 4, the CP-Balance path) through the exports with
// the engine's own paths over the authored parameter data: a synthetic
// slide analyses and renders, a neutral patch stays close to neutral, a
// frame below the analysis size renders unchanged, and the default set
// stops at the rendering adjustment's missing switch.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "OrvAuthoredDataItems.h"
#include "piSessionFixture.h"

namespace pi_orvane_slide_roll_test {

using namespace pi_session_fixture;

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

class SlideRoll : public PIInstallation {
 protected:
  void SetUp() override {
    PIInstallation::SetUp();
    // The engine's own thirteen paths, set up from the authored data.
    OrvInitImpl::pathFactories = &OrvInitImpl::engineFactories;
    orv_testing::writeAuthoredDataItems(base / "orvaneInstallDir" / "dataPathItems");
    ASSERT_EQ(begin(), 0) << log();
  }
};

// One session for all: the balance capability installs its parameter
// files once per process, into the cache of the session that first makes
// one, so a later session in the same process could not analyse a slide.
TEST_F(SlideRoll, SlidesThroughTheExports) {
  // The default set: the rendering adjustment needs the scene context's
  // "_useDP2LutBuilding_" switch, which nothing on the way through the
  // exports writes, and the roll's analysis stops there.
  {
    Slide slide(240, 160);
    ASSERT_EQ(PIOrvaneStartNewRoll(3, 4), 1) << log();
    ASSERT_EQ(PIOrvaneAddScene(3, 1, &slide.record), 1) << log();
    ASSERT_EQ(PIOrvaneEndRoll(3, 4), 1) << log();
    EXPECT_EQ(PIOrvaneAnalyzeRoll(3), 0);
    EXPECT_NE(log().find("Error getting _useDP2LutBuilding_ from scene context."), std::string::npos) << log();
    EXPECT_NE(log().find("OrvCpBalancePath::analyzeScene"), std::string::npos) << log();
    EXPECT_EQ(PIOrvaneDeleteRoll(3), 1);
  }
  const std::size_t logged = log().size();

  // With the rendering adjustment switched off for the slide set, the
  // slide analyses and renders, its neutral patch neutral.
  writeSettings("[SOFTWARE\\Korvel\\KorvelIma\\ColorPos]\nsra=dword:0\n");
  {
    Slide slide(240, 160);
    ASSERT_EQ(PIOrvaneStartNewRoll(1, 4), 1) << log();
    ASSERT_EQ(PIOrvaneAddScene(1, 1, &slide.record), 1) << log();
    ASSERT_EQ(PIOrvaneEndRoll(1, 4), 1) << log();
    ASSERT_EQ(PIOrvaneAnalyzeRoll(1), 1) << log();
    ASSERT_EQ(PIOrvaneColorSceneBalancePlanar(1, 1, &slide.record), 1) << log();
    for (const std::int16_t sample : slide.out) {
      ASSERT_GE(sample, 0);
      ASSERT_LE(sample, 4095);
    }
    const std::int32_t x = slide.width / 2, y = slide.height / 2;
    const int red = slide.sample(x, y, 0), green = slide.sample(x, y, 1), blue = slide.sample(x, y, 2);
    EXPECT_LE(std::abs(red - green), 60) << red << " " << green << " " << blue;
    EXPECT_LE(std::abs(blue - green), 60) << red << " " << green << " " << blue;
    EXPECT_EQ(PIOrvaneDeleteRoll(1), 1);
  }

  // A frame below the analysis size is not analysed and renders unchanged.
  {
    Slide slide(100, 300);
    ASSERT_EQ(PIOrvaneStartNewRoll(2, 4), 1) << log();
    ASSERT_EQ(PIOrvaneAddScene(2, 1, &slide.record), 1) << log();
    ASSERT_EQ(PIOrvaneEndRoll(2, 4), 1) << log();
    ASSERT_EQ(PIOrvaneAnalyzeRoll(2), 1) << log();
    ASSERT_EQ(PIOrvaneColorSceneBalancePlanar(2, 1, &slide.record), 1) << log();
    EXPECT_EQ(slide.out, slide.in);
    EXPECT_EQ(PIOrvaneDeleteRoll(2), 1);
  }
  EXPECT_EQ(log().size(), logged) << log();
}

}  // namespace pi_orvane_slide_roll_test
