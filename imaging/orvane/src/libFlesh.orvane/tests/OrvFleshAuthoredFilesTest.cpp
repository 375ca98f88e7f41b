// The flesh folder the project ships: it installs, a frame of any source
// type gets the plain mode's settings with its three tables, skin tones
// score high and greys low on them, and the belief network of the advanced
// mode reads with its root and the eight evidence names.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "BnTree.h"
#include "OrvFleshCapability.h"
#include "OrvFrameTableFixture.h"

namespace orv_flesh_authored_files_test {

namespace fs = std::filesystem;
using orv_frame_table_fixture::messageOf;

class OrvFleshAuthoredFilesTest : public orv_frame_table_fixture::OrvFrameTableFixture {
 protected:
  void SetUp() override {
    OrvFrameTableFixture::SetUp();
    fs::copy(fs::path(KORVEL_ORVANE_PARAMETERS) / "flesh", dir / "install" / "dataPathItems" / "flesh",
             fs::copy_options::recursive);
  }
  void TearDown() override {
    OrvFleshCapability::releaseFleshRegistries();
    OrvFrameTableFixture::TearDown();
  }
};

// The product of the S and T tables at a pixel, as the plain detection
// takes it (bins truncated and limited to 0 to 31).
double skinScore(const FleshParams &p, int red, int green, int blue) {
  const auto bin = [](double value) { return value < 0 ? 0 : (value > 31 ? 31 : static_cast<int>(value)); };
  const int s = bin((red - blue - p.soff) / p.sscale);
  const int t = bin((2 * green - red - blue - p.toff) / p.tscale);
  return p.sCondProb[s] * p.tCondProb[t];
}

TEST_F(OrvFleshAuthoredFilesTest, ThePlainModeForEveryFrame) {
  const OrvErrorPtr error = OrvFleshCapability::initialize();
  ASSERT_TRUE(error == orvNoError) << messageOf(error);
  const OrvFleshCapabilityImpl impl(frameOf({}));
  ASSERT_TRUE(impl.getError() == orvNoError) << messageOf(impl.getError());
  const FleshParams &p = impl.model.params;
  EXPECT_EQ(p.useAdvanced, 0);
  EXPECT_EQ(p.oneDTable, 1);
  EXPECT_STREQ(p.threeDLutKey, "");
  EXPECT_LE(p.exposureLimit, 0.0);
  EXPECT_EQ(impl.model.tables[0].table.getNumEntries(), 32);
  EXPECT_EQ(impl.model.tables[2].table.getNumEntries(), 32);
  // On the roll's working scale (18 % grey at 1800, 150 a stop): a colour
  // chart's light and dark skin score high; greys, a green and a far more
  // saturated orange low.
  EXPECT_GT(skinScore(p, 2037, 1914, 1846), 0.5);
  EXPECT_GT(skinScore(p, 1789, 1635, 1555), 0.5);
  EXPECT_LT(skinScore(p, 2300, 2300, 2300), 0.01);
  EXPECT_LT(skinScore(p, 1800, 1800, 1800), 0.01);
  EXPECT_LT(skinScore(p, 2000, 2400, 2000), 0.01);
  EXPECT_LT(skinScore(p, 2600, 2250, 2050), 0.01);
  // The aim lies between the dark and the light skin's mean levels.
  EXPECT_GT(p.fleshNeutralAim, (1789 + 1635 + 1555) / 3.0);
  EXPECT_LT(p.fleshNeutralAim, (2037 + 1914 + 1846) / 3.0);
}

TEST_F(OrvFleshAuthoredFilesTest, TheNetworkOfTheAdvancedMode) {
  BnTree network;
  ASSERT_EQ(network.read((dir / "install" / "dataPathItems" / "flesh" / "FleshDPI" / "flesh-skinRegion.bn").string()),
            0);
  ASSERT_NE(network.getRoot(), nullptr);
  EXPECT_EQ(network.getRoot()->name, "flesh");
  for (const char *name :
       {"skin", "BorderA", "BorderC", "Centrality", "Ellipticity", "Aspect", "ExtremeAspect", "ComplexShape"})
    EXPECT_NE(network.findNode(name), nullptr) << name;
  EXPECT_EQ(network.findNode("BorderA")->stateCount, 6);
  // Skin evidence raises the belief in flesh above its prior.
  double values[2] = {1.0, 0.0};
  std::int32_t count = 2;
  ASSERT_EQ(network.setEvidence("skin", values, count, BnTree::kLikelihood), 0);
  network.propagate();
  EXPECT_GT(network.getRoot()->belief[0], 0.3);
}

}  // namespace orv_flesh_authored_files_test
