// The rendering look-up tables: the facade over an installed parameter root
// (the authored one), the standard construction, the DP2 mode and the
// export.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "OrvCache.h"
#include "OrvLut.h"
#include "OrvOrder.h"
#include "OrvPathDouble.h"
#include "OrvProcessingPathMgr.h"
#include "OrvSraCapability.h"
#include "OrvSraCurves.h"
#include "orvEngineState.h"
#include "orvNoError.h"
#include "temp_dir.h"

namespace orv_sra_capability_test {

namespace fs = std::filesystem;

// Fixture tests copy the parameter folders into a temporary root, point the engine's global
// folder, cache and path manager at it, and then take a scene through acquire, analyze and a look
// at the built table. Tests without the fixture call the curve functions and the table builder
// directly, on default tuning with a few fields changed. Exposures run from 0 to 3903 and codes
// from 0 to 4095; a table holds its three channels one after another, so code j of channel k sits
// at k * 4096 + j. The globals belong to the process, so TearDown has to clear what SetUp set.
std::string messageOf(const OrvErrorPtr &error) {
  const std::string description = error ? error->getMessage() : "no error";
  // Without a line break find returns npos, and npos + 1 wraps to 0, so the whole text comes back.
  return description.substr(description.find('\n') + 1);
}

// The name has to match the key given to registerPath and setProcessingPath in SetUp.
struct Path : OrvPathDouble {
  std::string getName() override { return "P"; }
};

// Another capability, to occupy a name.
struct Other : OrvSceneCapability {
  std::ostream &print(std::ostream &stream) override { return stream; }
  bool getCapabilityFlag() override { return false; }
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &) override { return orvNoError; }
};

// An engine over a copy of the authored parameter root.
class OrvSraCapabilityTest : public ::testing::Test {
 protected:
  // The order of steps matters: the files must be in place and the install folder set before
  // freshCache, which installs from them. A fatal failure in here makes the test framework skip
  // the test body, while TearDown still runs.
  void SetUp() override {
    fs::create_directories(dir / "install" / "dataPathItems");
    for (const char *folder : {"sra", "common"})
      fs::copy(fs::path(KORVEL_ORVANE_PARAMETERS) / folder, dir / "install" / "dataPathItems" / folder,
               fs::copy_options::recursive);
    fs::create_directory(dir / "cache");
    orvInstallFolder() = (dir / "install").string();
    freshCache();
    manager.registerPath("P", new Path());
    orvPathMgr = &manager;
    order = OrvOrderPtr(new OrvOrder(1));
    order->setProcessingPath("P");
  }
  // The order, and the scenes it holds, go first, while the path manager and the cache still
  // exist. The global pointers are cleared before the cache is deleted, so none is left pointing
  // at freed memory.
  void TearDown() override {
    order = OrvOrderPtr();
    orvPathMgr = nullptr;
    orvEngineCache = nullptr;
    delete cache;
    orvInstallFolder().clear();
  }
  // An empty cache with the root installed; the installed flag is the
  // process's, so every test installs into its own cache.
  void freshCache() {
    // The global is emptied before the delete, so it never points at the freed cache while the new
    // one is being made.
    orvEngineCache = nullptr;
    delete cache;
    cache = new OrvCache(1 << 22, (dir / "cache").string());
    orvEngineCache = cache;
    const OrvErrorPtr error = OrvSraCapability::initialize();
    // A failed ASSERT leaves only this helper. A test that calls freshCache from its body runs on
    // after it.
    ASSERT_TRUE(error == orvNoError) << messageOf(error);
  }
  // A scene of the order with a metric and, unless -1, the DP2 switch.
  OrvScenePtr scene(std::int32_t metric, int dp2 = 0, bool inOrder = true) {
    // The metric goes into the context before the scene is made. For dp2, 0 stores false, 1 stores
    // true and -1 leaves the switch out, which analyze answers with an error. With inOrder false
    // the scene stays outside the order, which makes acquire fail.
    OrvSceneContextPtr context(new OrvSceneContext());
    context->insert("metric", sizeof metric, &metric, true);
    if (dp2 >= 0) {
      const bool on = dp2 == 1;
      context->insert("_useDP2LutBuilding_", sizeof on, &on, true);
    }
    // Counting up gives each scene made here an id of its own within the order.
    OrvScenePtr made(new OrvScene(++sceneId, OrvImageData(), context));
    if (inOrder) {
      EXPECT_TRUE(order->addScene(made) == orvNoError);
    }
    return made;
  }
  // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value. After a
  // failure the returned pointer may therefore be empty.
  DroskSmartPtr<OrvSraCapability> acquired(const OrvScenePtr &of) {
    DroskSmartPtr<OrvSraCapability> capability;
    const OrvErrorPtr error = OrvSraCapability::acquire(of, "sra", capability);
    EXPECT_TRUE(error == orvNoError) << messageOf(error);
    return capability;
  }
  // Reaches the builder behind the facade, so that tests can read its table and tuning. The cast
  // is unchecked and relies on impl pointing at an OrvSraCapabilityImpl.
  const OrvSraCapabilityImpl &tables(const DroskSmartPtr<OrvSraCapability> &capability) {
    return *static_cast<OrvSraCapabilityImpl *>(capability->impl);
  }

  // Declared first and so destroyed last, after the order and the path manager.
  korvel::testing::TempDir dir;
  OrvCache *cache = nullptr;
  OrvProcessingPathMgr manager;
  OrvOrderPtr order;
  std::int32_t sceneId = 0;
};

TEST_F(OrvSraCapabilityTest, TheAuthoredTablesAreTheDefaultCurves) {
  const auto capability = acquired(scene(1));
  ASSERT_TRUE(capability);
  const OrvSraParams &read = *tables(capability).params;
  // The default constructor computes its tables with defaultInitLuts(8.0). The table files must
  // hold exactly these values, so a change to the curve needs new files as well.
  const OrvSraParams computed;
  // The sizes are asserted before the loops, which would otherwise index past the end of a shorter
  // table.
  ASSERT_EQ(read.numForwardLut, computed.numForwardLut);
  ASSERT_EQ(read.numBackwardLut, computed.numBackwardLut);
  for (int i = 0; i < computed.numForwardLut; ++i) ASSERT_EQ(read.m_pForwardLut[i], computed.m_pForwardLut[i]) << i;
  for (int j = 0; j < computed.numBackwardLut; ++j) ASSERT_EQ(read.m_pBackLut[j], computed.m_pBackLut[j]) << j;
  EXPECT_EQ(read.grayPoint, 2257.0);
  EXPECT_EQ(read.sraAlpha, 0.95);
  EXPECT_EQ(read.maxExp, 8.0);
}

TEST_F(OrvSraCapabilityTest, TheNeutralFrameStaysNearTheIdentity) {
  const OrvScenePtr frame = scene(0);
  const auto capability = acquired(frame);
  const std::int16_t shifts[3] = {0, 0, 0};
  // With no shifts, no colour offset and neu at the gray point 2257, nothing should move.
  ASSERT_TRUE(capability->analyze(frame, shifts, 2257, 0, 0, 0) == orvNoError);
  EXPECT_TRUE(capability->isAnalysisComplete);
  const OrvSraCapabilityImpl &built = tables(capability);
  for (int k = 0; k < 3; ++k)
    for (int j = 0; j < 4096; ++j) {
      const int value = built.lut[k * 4096 + j];
      // A code goes to a whole exposure unit and back to a whole code, so it may come out slightly
      // off: 2048 becomes 2049. Two codes is the allowed limit.
      ASSERT_LE(std::abs(value - j), 2) << k << " " << j;
    }
  EXPECT_EQ(built.lut[2048], 2049);
  EXPECT_EQ(built.lut[4095], 4095);
  EXPECT_EQ(capability->getGamma(), 1.0);
  EXPECT_FALSE(capability->wasGammaSet());
}

TEST_F(OrvSraCapabilityTest, ShiftsMoveTheChannelsInTheExposureDomain) {
  const OrvScenePtr frame = scene(0);
  const auto capability = acquired(frame);
  // In the standard mode these shifts are stored but do not move the table: red moves by 2, not by
  // 1 or 3. They are three different values so that a mix-up of red and blue would show in
  // redShift and bluShift below.
  const std::int16_t shifts[3] = {1, 2, 3};
  ASSERT_TRUE(capability->analyze(frame, shifts, 2257, 3, 0, 0) == orvNoError);
  // gm 3: red and blue two units up, green four down, through the tables.
  const OrvSraCapabilityImpl &built = tables(capability);
  const OrvSraParams &p = *built.params;
  // The moves add up to zero (2 - 4 + 2), so gm changes the colour balance and leaves the mean
  // exposure alone.
  const int moves[3] = {2, -4, 2};
  for (int k = 0; k < 3; ++k)
    for (int j = 0; j < 4096; j += 7) {
      // The backward table has 3904 entries, so the moved exposure is held to 0 ... 3903 before it
      // serves as an index.
      const int exposure = std::clamp(p.m_pForwardLut[j] + moves[k], 0, 3903);
      ASSERT_EQ(built.lut[k * 4096 + j], p.m_pBackLut[exposure]) << k << " " << j;
    }
  double neu = 0, gm = 0, ill = 0;
  capability->getShifts(neu, gm, ill);
  EXPECT_EQ(neu, 2257.0);
  EXPECT_EQ(gm, 3.0);
  EXPECT_EQ(built.redShift, 1);
  EXPECT_EQ(built.bluShift, 3);
}

TEST_F(OrvSraCapabilityTest, ABrightFrameLosesItsTopAndEveryValueStaysACode) {
  const OrvScenePtr frame = scene(0);
  const auto capability = acquired(frame);
  const std::int16_t shifts[3] = {0, 0, 0};
  // 2457 is 200 above the gray point; 9000 and -500 lie outside the exposure range altogether.
  // Even then each entry has to remain a valid 12-bit code.
  for (const double neu : {2457.0, 9000.0, -500.0}) {
    ASSERT_TRUE(capability->analyze(frame, shifts, neu, 40, -25, 0) == orvNoError);
    const OrvSraCapabilityImpl &built = tables(capability);
    for (int i = 0; i < 3 * 4096; ++i) ASSERT_TRUE(built.lut[i] >= 0 && built.lut[i] <= 4095) << neu << " " << i;
  }
}

TEST(OrvSraCurves, TheNinePointsOfABrightFrame) {
  double x[9];
  double y[9];
  // neu 200 above the gray point: the top falls to 3903 - 200.
  OrvSraCurves::ninePoints(0, 2457, 3903, 2257, 300, 10, 0, 3703, 0.95, 0.7, x, y);
  // The middle point sits on the gray point 2257. The next two lie 150 and 300 above it, half and
  // all of the midtone range. 3130 is halfway between 2557 and the lowered top 3703.
  const double expected[9] = {0, 978.5, 1961.1, 2107.6, 2257, 2407, 2557, 3130, 3703};
  // Rounded to tenths, the results can be compared exactly with the literals.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(std::round(y[i] * 10) / 10, expected[i]) << i;
  // At the gray point the skeleton is the identity.
  OrvSraCurves::ninePoints(0, 2257, 3903, 2257, 300, 10, 0, 3903, 0.95, 0.7, x, y);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(y[i], x[i], 1e-9) << i;
}

TEST(OrvSraCurves, TheSigmoidHoldsItsOuterLinesOnlyWhenItSteepens) {
  double x[7];
  double y[7];
  OrvSraCurves::sigmoidPoints(2257, 300, 1.5, 3904, x, y);
  const double points[7][2] = {{0, 0},       {1008.5, 666.4}, {2017, 1897},  {2257, 2257},
                               {2497, 2617}, {3200, 3465.8},  {3903, 3903}};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(std::round(x[i] * 10) / 10, points[i][0]) << i;
    EXPECT_EQ(std::round(y[i] * 10) / 10, points[i][1]) << i;
  }
  // With gamma 1.0 the midtone line and the chords coincide, so the curve is the identity.
  OrvSraCurves::sigmoidPoints(2257, 300, 1.0, 3904, x, y);
  for (int i = 0; i < 7; ++i) EXPECT_NEAR(y[i], x[i], 1e-9) << i;
  // A flattening gamma carries its midtone lines out as they are: the
  // extrapolated toe ordinate may then lie below the chord's.
  OrvSraCurves::sigmoidPoints(2257, 300, 0.5, 3904, x, y);
  // Even with the flat midtone lines carried outwards, the curve must still rise from its first
  // point and towards its last.
  EXPECT_GT(y[1], y[0]);
  EXPECT_LT(y[5], y[6]);
}

TEST(OrvSraCurves, InterpolationAndTheHeldTruncation) {
  const double x[3] = {0, 2, 4};
  const double y[3] = {0, 10, 0};
  double out[5];
  // Five samples spread evenly over 0 ... 4 fall on 0, 1, 2, 3 and 4; the one at 1 is halfway from
  // 0 to 10 and gives 5.
  ASSERT_TRUE(OrvSraCurves::linearInterpolation(5, x, y, 3, 0, 4, out));
  const double expected[5] = {0, 5, 10, 5, 0};
  for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(out[i], expected[i]) << i;
  // A range that runs backwards is refused by the return value.
  EXPECT_FALSE(OrvSraCurves::linearInterpolation(5, x, y, 3, 4, 0, out));
  EXPECT_EQ(OrvSraCurves::truncHeld(2.9, 0, 10), 2);
  EXPECT_EQ(OrvSraCurves::truncHeld(-0.5, 0, 10), 0);
  // A double this large does not fit an integer and converting it would be undefined, so the limit
  // has to be applied before the cast.
  EXPECT_EQ(OrvSraCurves::truncHeld(1e300, 0, 10), 10);
  // NaN compares false with both limits, so it needs a defined result of its own: the lower limit.
  EXPECT_EQ(OrvSraCurves::truncHeld(std::nan(""), 0, 10), 0);
}

// The DP2 mode's gamma follows the mean shift per neutral step, held at
// 0.5 ... 2.0.
TEST(OrvSraCapabilityImpl, TheSwitchedModesGammaAndItsLimits) {
  // One row sets the inputs of a switched build and the gamma and gammaDAdj it must leave behind.
  struct Case {
    std::int16_t shift;
    float neutralStep;
    double lighten, darken, step;
    double gamma, adjustment;
  };
  // The adjustment is shift / neutralStep * contrast * step, with the lighten value for a positive
  // shift and the darken value for a negative one. A positive adjustment a gives gamma 1 + a, a
  // negative one 1 / (1 - a): 10 / 10 * 0.5 * 1 gives 1.5, and -0.5 gives 1 / 1.5. With step 4 the
  // adjustment is 2.0 and gamma would be 3, but it is held at 2.0 while gammaDAdj keeps the unheld
  // value. A neutral step of 0 gives no adjustment instead of a division by zero.
  const Case cases[] = {
      {10, 0.0f, 0.5, 0.5, 1, 1.0, 0.0},    {10, 10.0f, 0.5, 0.0, 1, 1.5, 0.5},
      {-10, 10.0f, 0.0, 0.5, 1, 1 / 1.5, -0.5}, {10, 10.0f, 0.5, 0.5, 2, 2.0, 1.0},
      {-10, 10.0f, 0.5, 0.5, 2, 0.5, -1.0}, {10, 10.0f, 0.5, 0.5, 4, 2.0, 2.0},
      {-10, 10.0f, 0.5, 0.5, 4, 0.5, -2.0},
  };
  for (const Case &c : cases) {
    auto tuning = std::make_unique<OrvSraParams>();
    tuning->lightenOntoContrast = c.lighten;
    tuning->darkenOntoContrast = c.darken;
    tuning->extraContrastStep = c.step;
    // The builder takes over the tuning, so the fields are set before this move.
    OrvSraCapabilityImpl built(std::move(tuning));
    ASSERT_TRUE(built.getError() == orvNoError);
    const std::int16_t shifts[3] = {c.shift, c.shift, c.shift};
    ASSERT_TRUE(built.buildTables(shifts, 2257, 0, 0, c.neutralStep, true) == orvNoError);
    EXPECT_NEAR(built.gamma, c.gamma, 1e-12) << c.shift << " " << c.step;
    EXPECT_NEAR(built.gammaDAdj, c.adjustment, 1e-12) << c.shift << " " << c.step;
    // The table is the plain gamma about the gray point, the shift added.
    const OrvSraParams &p = *built.params;
    for (int j = 0; j < 4096; j += 13) {
      // The shift is added before gamma is applied, so gamma stretches it too: exposure 2257 with
      // shift 10 and gamma 1.5 becomes 2272. Using the built gamma keeps its own rounding error
      // out of the exact comparison.
      const double moved = (p.m_pForwardLut[j] + c.shift - 2257) * built.gamma + 2257;
      // The cast drops the fraction. Rounding here instead would pick a neighbouring entry for
      // some codes.
      const int exposure = std::clamp(static_cast<int>(moved), 0, 3903);
      ASSERT_EQ(built.lut[j], p.m_pBackLut[exposure]) << j;
      ASSERT_EQ(built.lut[2 * 4096 + j], p.m_pBackLut[exposure]) << j;
    }
  }
}

TEST(OrvSraCapabilityImpl, TheNextStandardBuildUsesTheLastGamma) {
  auto tuning = std::make_unique<OrvSraParams>();
  // Lighten 0.5, step 1 and a mean shift equal to the neutral step give gamma 1 + 0.5, which a
  // double holds exactly; hence the ASSERT_EQ on 1.5.
  tuning->lightenOntoContrast = 0.5;
  tuning->extraContrastStep = 1;
  OrvSraCapabilityImpl dp2(std::move(tuning));
  OrvSraCapabilityImpl plain(std::make_unique<OrvSraParams>());
  const std::int16_t shifts[3] = {10, 10, 10};
  ASSERT_TRUE(dp2.buildTables(shifts, 2257, 0, 0, 10.0f, true) == orvNoError);
  ASSERT_EQ(dp2.gamma, 1.5);
  // A standard build does not reset gamma; it reads the value left by the build before it. Callers
  // that reuse a builder therefore get results that depend on the order of their calls.
  ASSERT_TRUE(dp2.buildTables(shifts, 2257, 0, 0, 10.0f, false) == orvNoError);
  plain.gamma = 1.5;
  ASSERT_TRUE(plain.buildTables(shifts, 2257, 0, 0, 10.0f, false) == orvNoError);
  // The two builders differ in their contrast tuning, so equal tables also show that these fields
  // play no part in a standard build.
  for (int i = 0; i < 3 * 4096; ++i) ASSERT_EQ(dp2.lut[i], plain.lut[i]) << i;
  // Steeper than the identity about the gray point: darker below it,
  // lighter above.
  const OrvSraParams &p = *plain.params;
  // below ends as the last code with exposure 1800 or less, above as the first with 2700 or more;
  // 0 in above means none found yet. Both lie well away from the gray point 2257, where the
  // steeper curve moves codes clearly.
  int below = 0, above = 0;
  for (int j = 0; j < 4096; ++j) {
    if (p.m_pForwardLut[j] <= 1800) below = j;
    if (above == 0 && p.m_pForwardLut[j] >= 2700) above = j;
  }
  EXPECT_LT(plain.lut[below], below);
  EXPECT_GT(plain.lut[above], above);
}

TEST(OrvSraCapabilityImpl, TablesThatDoNotFitAreRefused) {
  auto tooShort = std::make_unique<OrvSraParams>();
  // Only the count changes, the array keeps its 4096 entries. The check goes by the count.
  tooShort->numForwardLut = 4095;
  const OrvSraCapabilityImpl first(std::move(tooShort));
  ASSERT_FALSE(first.getError() == orvNoError);
  EXPECT_NE(messageOf(first.getError()).find("The forward table needs 4096 entries"), std::string::npos);
  auto beyond = std::make_unique<OrvSraParams>();
  // One more than the last index of the backward table, 3903. The constructor has to find such an
  // entry, since a build would use it as an index.
  beyond->m_pForwardLut[17] = 3904;
  const OrvSraCapabilityImpl second(std::move(beyond));
  ASSERT_FALSE(second.getError() == orvNoError);
  EXPECT_NE(messageOf(second.getError()).find("Forward table entry 17 lies outside"), std::string::npos);
}

TEST_F(OrvSraCapabilityTest, ExportBeforeAndAfterAnAnalysis) {
  const OrvScenePtr frame = scene(0);
  const auto capability = acquired(frame);
  OrvCapabilityParameterPackPtr pack;
  // No analyze has run yet, so the exported table is the starting one, in which each channel maps
  // a code to itself.
  ASSERT_TRUE(capability->exportPack(pack) == orvNoError);
  ASSERT_TRUE(pack);
  EXPECT_EQ(pack->getName(), "sra");
  ASSERT_EQ(pack->getNumberOfOperands(), 1);
  OrvOperandPtr operand;
  ASSERT_TRUE(pack->getNthOperand(0, operand) == orvNoError);
  // The operand arrives as its base type, and the cast gives null if it is not a 16-bit table.
  auto *table = dynamic_cast<OrvLut<std::int16_t> *>(operand.get());
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->getType(), 806);
  EXPECT_EQ(table->getName(), "sra");
  EXPECT_EQ(table->rows, 4096);
  EXPECT_EQ(table->columns, 3);
  std::vector<std::int16_t> values(3 * 4096);
  table->copyData(values.data());
  // Rows are codes and columns are channels, stored one channel after another, so the identity
  // repeats every 4096 values.
  for (int i = 0; i < 3 * 4096; ++i) ASSERT_EQ(values[i], i % 4096) << i;
}

TEST_F(OrvSraCapabilityTest, AnAnalysisWithoutTheSwitchFailsAndKeepsTheTable) {
  const OrvScenePtr good = scene(0);
  const auto capability = acquired(good);
  const std::int16_t shifts[3] = {0, 0, 0};
  // An offset of 2800 and 30 gives a table that differs from the identity, so a reset to the
  // starting table would not pass for a kept one.
  ASSERT_TRUE(capability->analyze(good, shifts, 2800, 30, 0, 0) == orvNoError);
  const std::vector<std::int16_t> before(tables(capability).lut.get(), tables(capability).lut.get() + 3 * 4096);
  // The new scene lacks the switch, and the capability was acquired for another scene: analyze
  // reads the switch from the scene passed to it.
  const OrvErrorPtr error = capability->analyze(scene(0, -1), shifts, 2257, 0, 0, 0);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 1u);
  EXPECT_NE(messageOf(error).find("Error getting _useDP2LutBuilding_ from scene context."), std::string::npos);
  // The flag from the earlier success is taken back although the table stays, so callers have to
  // check it before they trust the table for the current frame.
  EXPECT_FALSE(capability->isAnalysisComplete);
  const std::vector<std::int16_t> after(tables(capability).lut.get(), tables(capability).lut.get() + 3 * 4096);
  EXPECT_EQ(before, after);
  ASSERT_TRUE(capability->analyze(good, shifts, 2257, 0, 0, 0) == orvNoError);
  EXPECT_TRUE(capability->isAnalysisComplete);
}

TEST_F(OrvSraCapabilityTest, TheMetricChoosesTheFiles) {
  fs::remove(dir / "install" / "dataPathItems" / "sra" / "sra-params-metric-rim12.dpi");
  // The cache from SetUp was filled while the file still existed. Installing into an empty one
  // makes the loss visible, and installation itself still succeeds.
  freshCache();
  for (const std::int32_t metric : {0, 1, 3, 7}) EXPECT_TRUE(acquired(scene(metric))) << metric;
  DroskSmartPtr<OrvSraCapability> capability;
  // Metric 2 is the one that needs the removed file, and the error appears only when the
  // capability is acquired.
  const OrvErrorPtr error = OrvSraCapability::acquire(scene(2), "sra", capability);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_NE(messageOf(error).find("'sra-params-metric-rim12.dpi'"), std::string::npos);
  EXPECT_FALSE(capability);
}

TEST_F(OrvSraCapabilityTest, ConstructionFailures) {
  struct Case {
    OrvScenePtr scene;
    std::uint32_t code;
    const char *message;
  };
  OrvSceneContextPtr noMetric(new OrvSceneContext());
  // Id 90 keeps clear of the small ids that scene() counts up.
  OrvScenePtr withoutMetric(new OrvScene(90, OrvImageData(), noMetric));
  order->addScene(withoutMetric);
  const Case cases[] = {
      {scene(0, 0, false), 1, "Scene does not belong to an order."},
      {withoutMetric, 1, "Can't find 'metric' in scene context."},
  };
  for (const Case &c : cases) {
    DroskSmartPtr<OrvSraCapability> capability;
    const OrvErrorPtr error = OrvSraCapability::acquire(c.scene, "sra", capability);
    ASSERT_FALSE(error == orvNoError) << c.message;
    EXPECT_EQ(error->getCode(), c.code);
    EXPECT_NE(messageOf(error).find(c.message), std::string::npos) << messageOf(error);
    EXPECT_FALSE(capability);
    // A failed acquire must leave nothing under the name; otherwise a later acquire would find a
    // half-built capability.
    OrvCapabilityPtr registered;
    ASSERT_TRUE(c.scene->findCapability("sra", registered) == orvNoError);
    EXPECT_FALSE(registered);
  }
  orvEngineCache = nullptr;
  // The constructor does not throw. It keeps its error in the object, which is why acquire is not
  // needed here.
  const OrvSraCapability withoutCache(scene(0));
  EXPECT_NE(messageOf(withoutCache.getError()).find("Orvane cache does not exist."), std::string::npos);
  orvEngineCache = cache;
}

TEST_F(OrvSraCapabilityTest, AcquireFindsTheSameFacadeAndRefusesAnotherClass) {
  const OrvScenePtr frame = scene(0);
  const auto first = acquired(frame);
  const auto again = acquired(frame);
  EXPECT_EQ(first.get(), again.get());
  DroskSmartPtr<OrvSraCapability> other;
  // The name is part of the key: another name on the same scene gives a second, separate
  // capability.
  ASSERT_TRUE(OrvSraCapability::acquire(frame, "sra2", other) == orvNoError);
  EXPECT_NE(other.get(), first.get());

  // The name now belongs to a capability of another type, which acquire must refuse rather than
  // cast.
  ASSERT_TRUE(frame->registerCapability("taken", OrvCapabilityPtr(new Other())) == orvNoError);
  DroskSmartPtr<OrvSraCapability> refused;
  const OrvErrorPtr error = OrvSraCapability::acquire(frame, "taken", refused);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 102u);
  EXPECT_EQ(messageOf(error), "Function: OrvSraCapability::acquire: Key 'taken' is already registered for capability "
                              "that is not of type OrvSraCapability");
  EXPECT_FALSE(refused);
}

TEST_F(OrvSraCapabilityTest, InstallationFailuresNameTheirStep) {
  struct Case {
    const char *removed;
    const char *message;
  };
  const Case cases[] = {
      {"sra", "Error during OrvSraDPI cache initialization!"},
      {"common", "Error during OrvCommonSraFwdLutDPI cache initialization!"},
  };
  for (const Case &c : cases) {
    const fs::path folder = dir / "install" / "dataPathItems" / c.removed;
    fs::rename(folder, dir / "aside");
    const OrvErrorPtr error = OrvSraCapability::initialize();
    // The folder is put back before the assertions, so a failing one cannot leave the root
    // incomplete, and the name "aside" is free for the next case.
    fs::rename(dir / "aside", folder);
    ASSERT_FALSE(error == orvNoError) << c.removed;
    EXPECT_EQ(error->getCode(), 8u);
    // The message names the first step that failed. With only "common" missing, the sra step has
    // already passed and the forward table is blamed.
    EXPECT_EQ(messageOf(error), std::string("Function: OrvSraCapability::initialize: ") + c.message);
  }
  // A table file that ends early is refused, not installed.
  const fs::path table = dir / "install" / "dataPathItems" / "common" / "common-sraBkLut-metric-rom12.lut";
  fs::resize_file(table, fs::file_size(table) / 2);
  orvEngineCache = nullptr;
  delete cache;
  // The cache is made here by hand because freshCache asserts that installation succeeds.
  cache = new OrvCache(1 << 22, (dir / "cache").string());
  orvEngineCache = cache;
  const OrvErrorPtr error = OrvSraCapability::initialize();
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(messageOf(error),
            "Function: OrvSraCapability::initialize: Error during OrvCommonSraBkLutDPI cache initialization!");
}

TEST_F(OrvSraCapabilityTest, PrintsAndTheImageFormatText) {
  const OrvScenePtr frame = scene(0);
  const auto capability = acquired(frame);
  std::ostringstream printed;
  capability->print(printed);
  const std::string text = printed.str();
  // Comparing the position with 0 pins this text to the very start of the output.
  EXPECT_EQ(text.find("#Begin OrvSraCapability Version = 01.05\n  bWasGammaSet = false\n  gamma    = 1\n"), 0u);
  EXPECT_NE(text.find("  lut rows = 4096\n  lut cols = 3\n"), std::string::npos);
  EXPECT_NE(text.find("\nOrvSraParams\n  SRA_ALPHA = 0.95\n"), std::string::npos);
  // The closing line is 22 characters long including its line break, so this checks that nothing
  // follows it.
  EXPECT_EQ(text.substr(text.size() - 22), "#End OrvSraCapability\n");

  EXPECT_EQ(OrvSraCapability::printImageFormat(2, 2, 1, 640, 480, 3, 12, 0),
            "\nImage format { Metric = Rim12\n               Layout = Band Interleaved\n"
            "               Packing = Each channel packed in 2 Bytes\n               Width = 640\n"
            "               Height = 480\n               Bands = 3\n               Bits per pixel = 12\n"
            "               LineStride = 0\n             }\n");
  // Numbers without a name print as Unknown instead of failing. Metric 0 is among them, although
  // acquire accepts a scene with metric 0.
  const std::string unknown = OrvSraCapability::printImageFormat(0, 3, 4, 1, 1, 1, 8, 0);
  EXPECT_NE(unknown.find("Metric = Unknown\n"), std::string::npos);
  EXPECT_NE(unknown.find("Layout = Unknown\n"), std::string::npos);
  EXPECT_NE(unknown.find("Packing = Unknown\n"), std::string::npos);

  double neu = 0, gm = 0, ill = 0, gray = 0;
  const std::int16_t rgb[3] = {30, 60, 90};
  // neu is the mean, 60. gm is 0 because green equals the mean of red and blue, and ill is half of
  // blue minus red, (90 - 30) / 2 = 30. The gray point comes from the tuning, not from the
  // colours.
  capability->convertRgbToNeuGmIll(neu, gm, ill, gray, rgb);
  EXPECT_DOUBLE_EQ(neu, 60.0);
  EXPECT_DOUBLE_EQ(gm, 0.0);
  EXPECT_DOUBLE_EQ(ill, 30.0);
  EXPECT_EQ(gray, 2257.0);
}

}  // namespace orv_sra_capability_test
