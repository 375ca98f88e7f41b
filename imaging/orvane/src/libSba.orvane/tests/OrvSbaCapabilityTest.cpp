// The scene-balance capability on the shipped parameter folder: its
// switches, the two passes over an order with its statistics, the splice
// histogram, the frame minimum, the balance positions, the getters and the
// export, and the failures of each.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <vector>

#include "OrvLut.h"
#include "OrvSbaCapability.h"
#include "OrvSbaOrderFixture.h"
#include "sbaSwitchesOf.h"
#include "selectSbaDpi.h"

namespace orv_sba_capability_test {

using namespace orv_sba_order_fixture;

const fs::path kShippedSba = fs::path(KORVEL_ORVANE_PARAMETERS) / "sba";

// The three tables of the pack a capability exports, after checking the
// pack's shape: "sba" with one table operand "sba" of type 806, 3 × 4096;
// empty when the shape is not so.
std::vector<std::int16_t> exportedTables(const OrvSbaCapabilityPtr &sba) {
  OrvCapabilityParameterPackPtr pack;
  const OrvErrorPtr error = sba->exportPack(pack);
  EXPECT_TRUE(error == orvNoError) << messageOf(error);
  if (!pack || pack->getName() != "sba" || pack->getNumberOfOperands() != 1) return {};
  OrvOperandPtr operand;
  if (pack->getNthOperand(0, operand) != orvNoError) return {};
  auto *table = dynamic_cast<OrvLut<std::int16_t> *>(operand.get());
  if (table == nullptr || table->getType() != 806 || table->getName() != "sba" || table->rows != 4096 ||
      table->columns != 3)
    return {};
  std::vector<std::int16_t> values(3 * 4096);
  table->copyData(values.data());
  return values;
}

class OrvSbaCapabilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const OrvErrorPtr error = OrvSbaCapability::initialize();
    ASSERT_TRUE(error == orvNoError) << messageOf(error);
  }

  OrvSbaCapabilityPtr acquired(const OrvScenePtr &scene, const std::string &name = "sba") {
    OrvSbaCapabilityPtr capability;
    const OrvErrorPtr error = OrvSbaCapability::acquire(scene, name, capability);
    EXPECT_TRUE(error == orvNoError) << messageOf(error);
    return capability;
  }

  // A lone frame a stop under, through the first pass and the order's
  // statistics.
  OrvSbaCapabilityPtr loneFrameAnalysed() {
    const Frame frame(1650, 0);
    const OrvSbaCapabilityPtr sba = acquired(order.addScene());
    EXPECT_TRUE(sba->analyzePass1(order.scenes[0], frame.image) == orvNoError);
    EXPECT_TRUE(order.fos()->analyze(order.order) == orvNoError);
    return sba;
  }

  static OrvSbaCapabilityImpl &body(const OrvSbaCapabilityPtr &capability) {
    return *static_cast<OrvSbaCapabilityImpl *>(capability->impl);
  }

  SbaOrder order{kShippedSba};
};

TEST(OrvSbaSwitches, FromTheInformationRecord) {
  const SbaSwitches defaults = sbaSwitchesOf(nullptr);
  const std::int8_t expected[20] = {-2, -2, -2, -1, -1, -2, 0, -2, -2, -2, -2, -2, -2, -2, -2, 95, 8, 29, 12, 30};
  EXPECT_EQ(std::memcmp(defaults.bytes, expected, 20), 0);

  struct Case {
    std::uint32_t offset;
    std::int32_t word;
    int byte;
    std::int8_t expected;
  };
  const Case cases[] = {
      {268, 1, 0, 1},   {268, 3, 0, 2},   {268, 9, 0, -2},  {284, 6, 1, 7},  {284, 4, 1, 6},   {468, 4, 2, -1},
      {476, 3, 4, 1},   {588, 2, 13, 0},  {472, 3, 3, 3},   {472, 5, 3, -1}, {472, 6, 3, -2},  {396, 7, 5, 3},
      {492, 8, 12, -1}, {480, 3, 7, 1},   {484, 3, 8, 2},   {488, 2, 9, 1},  {276, 2, 10, 2},  {272, 7, 11, -1},
      {272, 6, 11, 2},  {272, 1, 11, -2},
  };
  for (const Case &c : cases) {
    // Every other word of the record is one that no mapping takes.
    std::vector<std::uint8_t> record(kSbaIxRecordSize, 0x7F);
    record[356] = 0;
    std::memcpy(&record[c.offset], &c.word, 4);
    EXPECT_EQ(sbaSwitchesOf(record.data()).bytes[c.byte], c.expected) << c.offset << " " << c.word;
  }

  // The unknown lens word falls back to the flash word; the date's packed
  // forms; a record without a date.
  std::vector<std::uint8_t> record(kSbaIxRecordSize, 0);
  const std::int32_t other = 9, flash = 1;
  std::memcpy(&record[284], &other, 4);
  std::memcpy(&record[392], &flash, 4);
  record[288] = 1;
  record[289] = 44;
  record[356] = 1;
  const std::uint16_t year = 2007, month = 19, day = 40, hour = 30;
  std::memcpy(&record[358], &year, 2);
  std::memcpy(&record[360], &month, 2);
  std::memcpy(&record[362], &day, 2);
  std::memcpy(&record[364], &hour, 2);
  record[366] = 45;
  const SbaSwitches dated = sbaSwitchesOf(record.data());
  EXPECT_EQ(dated.bytes[1], 4);
  EXPECT_EQ(dated.bytes[14], 44);
  const std::int8_t date[5] = {7, 3, 8, 6, 45};
  EXPECT_EQ(std::memcmp(dated.bytes + 15, date, 5), 0);
  record[356] = 0;
  const std::int8_t undated[5] = {-2, -2, -2, -2, -2};
  EXPECT_EQ(std::memcmp(sbaSwitchesOf(record.data()).bytes + 15, undated, 5), 0);
}

TEST_F(OrvSbaCapabilityTest, ASceneWithoutInformationRecordGetsTheDefaultSwitches) {
  const OrvSbaCapabilityPtr sba = acquired(order.addScene());
  ASSERT_TRUE(sba);
  const std::int8_t expected[20] = {-2, -2, -2, -1, -1, -2, 0, -2, -2, -2, -2, -2, -2, -2, -2, 95, 8, 29, 12, 30};
  EXPECT_EQ(std::memcmp(body(sba).switches.bytes, expected, 20), 0);
  EXPECT_EQ(body(sba).params().fpo[0], 1800);
  EXPECT_EQ(body(sba).sbaDpi.declaredKey(), "CN-DEFAULT");
  ASSERT_NE(body(sba).pcode, nullptr);
  // The facade acquired the order's statistics under "fos".
  ASSERT_NE(order.fos(), nullptr);
  EXPECT_TRUE(order.fos()->isFosOn());
}

// The whole order: pass 1 on every scene, the statistics, pass 2, shifts
// and export. A frame darker than the aim is lifted, one lighter is
// lowered, and a warm frame loses its cast.
TEST_F(OrvSbaCapabilityTest, BalancesAnOrderWithItsStatistics) {
  const Frame frames[] = {Frame(1650, 0), Frame(1800, 0), Frame(1950, 0), Frame(1800, 60), Frame(1700, -40)};
  std::vector<OrvSbaCapabilityPtr> balances;
  for (std::size_t i = 0; i < std::size(frames); ++i) balances.push_back(acquired(order.addScene()));
  for (std::size_t i = 0; i < balances.size(); ++i) {
    const OrvErrorPtr error = balances[i]->analyzePass1(order.scenes[i], frames[i].image);
    ASSERT_TRUE(error == orvNoError) << i << ": " << messageOf(error);
  }
  OrvFosCapability *fos = order.fos();
  ASSERT_NE(fos, nullptr);
  const OrvErrorPtr statistics = fos->analyze(order.order);
  ASSERT_TRUE(statistics == orvNoError) << messageOf(statistics);
  ASSERT_TRUE(fos->isFosResultsValid());
  std::vector<std::array<std::int16_t, 3>> shifts(balances.size());
  for (std::size_t i = 0; i < balances.size(); ++i) {
    const OrvErrorPtr error = balances[i]->analyzePass2(order.scenes[i], fos, false);
    ASSERT_TRUE(error == orvNoError) << i << ": " << messageOf(error);
    EXPECT_TRUE(balances[i]->isAnalysisComplete);
    ASSERT_TRUE(balances[i]->getShifts(shifts[i].data()) == orvNoError);
  }
  // Green carries the density: dark up, light down, in order of level.
  EXPECT_GT(shifts[0][1], shifts[1][1]);
  EXPECT_GT(shifts[1][1], shifts[2][1]);
  EXPECT_GT(shifts[0][1], 0);
  EXPECT_LT(shifts[2][1], 0);
  // The warm frame's red goes down against its blue.
  EXPECT_LT(shifts[3][0] - shifts[3][2], shifts[1][0] - shifts[1][2]);

  SbaExposureRecord record{};
  ASSERT_TRUE(balances[0]->getSbaExposureRecord(&record) == orvNoError);
  EXPECT_EQ(std::memcmp(&record, &body(balances[0]).exposure, sizeof record), 0);
  float level = 0;
  ASSERT_TRUE(balances[0]->getExposureLevel(level) == orvNoError);
  EXPECT_EQ(level, static_cast<float>(record.exposureLevel * 0.5));
  bool normal = false;
  ASSERT_TRUE(balances[0]->isNormalExposure(normal) == orvNoError);
  EXPECT_EQ(normal, record.fb_prnt == 0);

  const std::vector<std::int16_t> values = exportedTables(balances[2]);
  ASSERT_EQ(values.size(), 3u * 4096);
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 4096; i += 97)
      ASSERT_EQ(values[c * 4096 + i], std::clamp(i + shifts[2][c], 0, 4095)) << c << " " << i;

  std::ostringstream dump;
  balances[1]->print(dump);
  const std::string text = dump.str();
  EXPECT_EQ(text.rfind("#Begin OrvSbaCapability Version = 01.09\n  fosName = fos\n", 0), 0u) << text;
  EXPECT_NE(text.find("#Begin OrvFosCapability"), std::string::npos);
  EXPECT_NE(text.find("SbaExposureRecord:\n  tsxd = "), std::string::npos);
  // At the engine's dump level every histogram bin has its line.
  EXPECT_NE(text.find("\nfos.colMeanHist\t0\t"), std::string::npos);
  EXPECT_NE(text.find("\nfos.colMeanHist\t499\t0\n"), std::string::npos);
  EXPECT_NE(text.find("\nfos.peaks = "), std::string::npos);
  EXPECT_NE(text.find("#OrvSbaDPI:\n   key = CN-DEFAULT\n"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 22), "#End OrvSbaCapability\n");
}

// A frame that takes its colour from its own balance, on a roll whose
// neutral point comes from its greys, takes the roll's colour at its level:
// a frame with a slight cast of its own (the colour of its content, some 7
// units of ILL) gets the colour shifts of a grey frame at its level, not
// its own cast taken off.
TEST_F(OrvSbaCapabilityTest, AFrameTakesTheRollsColourAtItsLevel) {
  // The fixture's texture doubled, so that its cells count as textured
  // greys for the roll's neutral point.
  const auto textured = [](std::int32_t level, std::int32_t tint) {
    Frame frame(level, tint);
    for (std::size_t i = 0; i < frame.samples.size(); i += 3) {
      const std::int32_t t = frame.samples[i + 1] - level;
      for (std::size_t c = 0; c < 3; ++c) frame.samples[i + c] = static_cast<std::int16_t>(frame.samples[i + c] + t);
    }
    return frame;
  };
  const Frame frames[] = {textured(1700, 0), textured(1800, 0), textured(1900, 0), textured(1800, 0),
                          textured(1800, 5)};
  std::vector<OrvSbaCapabilityPtr> balances;
  for (std::size_t i = 0; i < std::size(frames); ++i) balances.push_back(acquired(order.addScene()));
  for (std::size_t i = 0; i < balances.size(); ++i)
    ASSERT_TRUE(balances[i]->analyzePass1(order.scenes[i], frames[i].image) == orvNoError) << i;
  OrvFosCapability *fos = order.fos();
  ASSERT_NE(fos, nullptr);
  ASSERT_TRUE(fos->analyze(order.order) == orvNoError);
  ASSERT_EQ(fos->getFosResults()->ofpoMethod, kSbaPointFromRollGreys);
  std::vector<std::array<std::int16_t, 3>> shifts(balances.size());
  for (std::size_t i = 0; i < balances.size(); ++i) {
    ASSERT_TRUE(balances[i]->analyzePass2(order.scenes[i], fos, false) == orvNoError) << i;
    ASSERT_TRUE(balances[i]->getShifts(shifts[i].data()) == orvNoError);
  }
  const SbaExposureRecord &grey = body(balances[3]).exposure, &tinted = body(balances[4]).exposure;
  ASSERT_EQ(tinted.tsxd[0], grey.tsxd[0]) << "one level";
  ASSERT_LT(tinted.tsxd[2] - grey.tsxd[2], 0) << "the frame's own balance sees its cast";
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(shifts[4][c], shifts[3][c], 1) << c;
}

// Every roll gets its statistics, a lone frame too: its second pass runs
// against its own.
TEST_F(OrvSbaCapabilityTest, ASingleFrameGetsStatisticsOfItsOwn) {
  const OrvSbaCapabilityPtr sba = loneFrameAnalysed();
  OrvFosCapability *fos = order.fos();
  EXPECT_TRUE(fos->isFosResultsValid());
  const OrvErrorPtr error = sba->analyzePass2(order.scenes[0], fos, false);
  ASSERT_TRUE(error == orvNoError) << messageOf(error);
  std::int16_t shifts[3] = {};
  ASSERT_TRUE(sba->getShifts(shifts) == orvNoError);
  EXPECT_GT(shifts[1], 0);
}

// With the statistics off the single pass runs and completes the order's
// statistics capability, as when there are none.
TEST_F(OrvSbaCapabilityTest, WithTheStatisticsOffTheSinglePassRuns) {
  const OrvSbaCapabilityPtr sba = loneFrameAnalysed();
  OrvFosCapability *fos = order.fos();
  body(sba).sbaDpi.params.fosOn = 0;
  body(sba).sbaDpi.params.useHistory = 0;
  fos->isAnalysisComplete = false;
  const OrvErrorPtr error = sba->analyzePass2(order.scenes[0], fos, false);
  ASSERT_TRUE(error == orvNoError) << messageOf(error);
  std::int16_t shifts[3] = {};
  ASSERT_TRUE(sba->getShifts(shifts) == orvNoError);
  EXPECT_GT(shifts[1], 0);
  EXPECT_TRUE(fos->isAnalysisComplete);
}

TEST_F(OrvSbaCapabilityTest, ExportsTheShiftsAsOffsetTables) {
  const OrvSbaCapabilityPtr sba = acquired(order.addScene());
  const std::int16_t shifts[3] = {-5, 0, 10};
  std::copy_n(shifts, 3, body(sba).preference.shifts);
  const std::vector<std::int16_t> values = exportedTables(sba);
  ASSERT_EQ(values.size(), 3u * 4096);
  EXPECT_EQ(values[0], 0);
  EXPECT_EQ(values[4096], 0);
  EXPECT_EQ(values[8192], 10);
  EXPECT_EQ(values[4095], 4090);
  EXPECT_EQ(values[8191], 4095);
  EXPECT_EQ(values[12287], 4095);
  EXPECT_EQ(values[100], 95);
  EXPECT_EQ(values[8192 + 100], 110);
}

TEST_F(OrvSbaCapabilityTest, GettersRefuseNullRecords) {
  const OrvSbaCapabilityPtr sba = acquired(order.addScene());
  const OrvErrorPtr shifts = sba->getShifts(nullptr);
  ASSERT_FALSE(shifts == orvNoError);
  EXPECT_EQ(shifts->getCode(), 105u);
  EXPECT_EQ(messageOf(shifts), "Function: OrvSbaCapability::getShifts: paShifts parameter is NULL");
  EXPECT_TRUE(sba->getError() == orvNoError);
  const OrvErrorPtr record = sba->getSbaExposureRecord(nullptr);
  ASSERT_FALSE(record == orvNoError);
  EXPECT_EQ(record->getCode(), 105u);
  EXPECT_EQ(messageOf(record), "Function: OrvSbaCapability::getSbaExposureRecord: Application provided a NULL "
                               "pointer for the sbaExposureRecord.");
}

TEST_F(OrvSbaCapabilityTest, ANameHeldByAnotherClassIsRefused) {
  const OrvScenePtr scene = order.addScene();
  ASSERT_TRUE(acquired(scene, "sba"));
  OrvCapabilityPtr statistics;
  ASSERT_TRUE(order.order->findCapability("fos", statistics) == orvNoError);
  ASSERT_TRUE(scene->registerCapability("other", statistics) == orvNoError);
  OrvSbaCapabilityPtr capability;
  const OrvErrorPtr error = OrvSbaCapability::acquire(scene, "other", capability);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 102u);
  EXPECT_EQ(messageOf(error), "Function: OrvSbaCapability::acquire: Key 'other' is already registered for "
                              "capability that is not of type OrvSbaCapability");
  EXPECT_FALSE(capability);
  // The same name again hands out the same facade.
  const OrvSbaCapabilityPtr first = acquired(scene, "sba");
  EXPECT_EQ(acquired(scene, "sba").get(), first.get());
}

// The balance positions of the scene and of the Fastray path.
TEST_F(OrvSbaCapabilityTest, BalancePositions) {
  struct Case {
    std::int32_t neutral, colour;  // −1: not in the context
    bool fastray;
    std::uint8_t modes;
    const char *failure;
  };
  const Case cases[] = {
      {-1, -1, false, 0x00, nullptr},
      {-1, -1, true, 0x11, nullptr},
      {2, 1, false, 0x12, nullptr},
      // A fourth position needs order statistics as well.
      {0, 4, false, 0, "Preference() failed, return code 6308\n"},
      // Without order statistics the third positions become the first.
      {3, 3, true, 0x11, nullptr},
      {5, -1, false, 0, "Invalid USER_NEUTRAL_BALANCE_POSITION: 5"},
      {0, 7, false, 0, "Invalid USER_COLOR_BALANCE_POSITION: 7"},
      {2, -1, true, 0, "Invalid USER_NEUTRAL_BALANCE_POSITION for FASTRAY path: 2"},
      {1, 0, true, 0, "Invalid USER_COLOR_BALANCE_POSITION for FASTRAY path: 0"},
  };
  const Frame frame(1800, 0);
  for (const Case &c : cases) {
    const OrvScenePtr scene = order.addScene([&](OrvSceneContext &context) {
      if (c.neutral >= 0) context.insert("userNeutralBalance", 4, &c.neutral, true);
      if (c.colour >= 0) context.insert("userColorBalance", 4, &c.colour, true);
    });
    const OrvSbaCapabilityPtr sba = acquired(scene);
    ASSERT_TRUE(sba->analyzePass1(scene, frame.image) == orvNoError);
    const OrvErrorPtr error = sba->analyzePass2(scene, nullptr, c.fastray);
    if (c.failure != nullptr) {
      ASSERT_FALSE(error == orvNoError) << c.failure;
      EXPECT_EQ(error->getCode(), 1u);
      EXPECT_EQ(messageOf(error), std::string("Function: OrvSbaCapabilityImpl::analyzePass2(): ") + c.failure);
      continue;
    }
    ASSERT_TRUE(error == orvNoError) << messageOf(error);
    EXPECT_EQ(body(sba).balanceModes, c.modes) << c.neutral << " " << c.colour;
    if (c.neutral == 3) {
      OrvSceneContextPtr context;
      scene->getSceneContext(context);
      std::int32_t stored[2] = {};
      void *neutral = &stored[0], *colour = &stored[1];
      context->find("userNeutralBalance", &neutral, 4, true);
      context->find("userColorBalance", &colour, 4, true);
      EXPECT_EQ(stored[0], 1);
      EXPECT_EQ(stored[1], 1);
    }
  }
}

// Columns in two separate populations make the splice class; a negative
// column mean counts in the first bin.
TEST_F(OrvSbaCapabilityTest, TheColumnHistogram) {
  Frame split(1000, 0);
  for (std::int32_t y = 0; y < 128; ++y)
    for (std::int32_t x = 0; x < 192; ++x)
      for (int b = 0; b < 3; ++b) split.samples[3 * (y * 192 + x) + b] = static_cast<std::int16_t>(x < 100 ? 1000 : 2000);
  const OrvScenePtr scene = order.addScene();
  const OrvSbaCapabilityPtr sba = acquired(scene);
  ASSERT_TRUE(sba->analyzePass1(scene, split.image) == orvNoError);
  const OrvSbaCapabilityImpl &frame = body(sba);
  EXPECT_EQ(frame.colMeanHist[100], 100);
  EXPECT_EQ(frame.colMeanHist[200], 92);
  ASSERT_EQ(frame.peakCount, 2);
  EXPECT_EQ(frame.peaks[0], 100);
  EXPECT_EQ(frame.peaks[1], 200);
  EXPECT_EQ(frame.spliceHistogramClass, 10);
  EXPECT_EQ(frame.numSplicesCols, 0);
  EXPECT_EQ(frame.spliceStartCol, -1);

  Frame negative(-500, 0);
  const OrvScenePtr dark = order.addScene();
  const OrvSbaCapabilityPtr second = acquired(dark);
  second->analyzePass1(dark, negative.image);
  EXPECT_EQ(body(second).colMeanHist[0], 192);
}

// Bright columns at one edge are a splice: the analysis samples the rest.
TEST_F(OrvSbaCapabilityTest, ASpliceAtTheEdgeIsCutOff) {
  Frame frame(1800, 0);
  for (std::int32_t y = 0; y < 128; ++y)
    for (std::int32_t x = 0; x < 20; ++x) frame.samples[3 * (y * 192 + x)] = 3500;
  const OrvScenePtr scene = order.addScene();
  const OrvSbaCapabilityPtr sba = acquired(scene);
  // The shipped file allows no splice share; this scene's does.
  body(sba).sbaDpi.params.splicePct = 20;
  ASSERT_TRUE(sba->analyzePass1(scene, frame.image) == orvNoError);
  const OrvSbaCapabilityImpl &cut = body(sba);
  EXPECT_EQ(cut.numSplicesCols, 20);
  EXPECT_EQ(cut.spliceStartCol, 0);
  EXPECT_DOUBLE_EQ(cut.splicePctDetected, 20.0 / 192);
  EXPECT_TRUE(cut.usedCroppedImage);
  // The red minimum comes from the cells beyond the splice.
  EXPECT_LT(cut.channelStats.maximum[0], 3500);
}

// The frame minimum: a stored value at or below the floor is replaced by
// the frame's channel minimums; one above it keeps the smaller value.
TEST_F(OrvSbaCapabilityTest, TheFrameMinimumInTheContext) {
  const Frame frame(1800, 0);
  struct Case {
    bool stored;
    std::int16_t dmin[3];
  };
  const Case cases[] = {{false, {}}, {true, {50, 100, 60}}, {true, {1200, 3000, 4000}}};
  for (const Case &c : cases) {
    const OrvScenePtr scene = order.addScene([&](OrvSceneContext &context) {
      if (c.stored) context.insert("dmin", 6, c.dmin, true);
    });
    const OrvSbaCapabilityPtr sba = acquired(scene);
    ASSERT_TRUE(sba->analyzePass1(scene, frame.image) == orvNoError);
    const OrvSbaCapabilityImpl &balance = body(sba);
    OrvSceneContextPtr context;
    scene->getSceneContext(context);
    std::int16_t written[3] = {};
    void *buffer = written;
    ASSERT_TRUE(context->find("dmin", &buffer, 6, true) == orvNoError);
    for (int k = 0; k < 3; ++k) {
      const std::int16_t expected =
          c.stored && c.dmin[k] > 100 ? std::min(c.dmin[k], balance.channelStats.minimum[k])
                                      : balance.channelStats.minimum[k];
      EXPECT_EQ(balance.frameMinimum[k], expected) << k;
      EXPECT_EQ(written[k], expected) << k;
    }
  }
}

// The balance flags from the scene's light; a value of the wrong size is
// the context's error.
TEST_F(OrvSbaCapabilityTest, TheLightingFlags) {
  struct Case {
    std::int16_t strange, lighting;  // −1: not in the context
    std::int16_t flags;
  };
  const Case cases[] = {{-1, -1, 0}, {1, 2, 0x28}, {0, 1, 0x10}, {3, 5, 0x20}};
  const Frame frame(1800, 0);
  for (const Case &c : cases) {
    const OrvScenePtr scene = order.addScene([&](OrvSceneContext &context) {
      if (c.strange >= 0) context.insert("strangeLight", 2, &c.strange, true);
      if (c.lighting >= 0) context.insert("lighting", 2, &c.lighting, true);
    });
    const OrvSbaCapabilityPtr sba = acquired(scene);
    ASSERT_TRUE(sba->analyzePass1(scene, frame.image) == orvNoError);
    EXPECT_EQ(body(sba).flags, c.flags) << c.strange << " " << c.lighting;
  }
  const std::int32_t wide = 1;
  const OrvScenePtr scene =
      order.addScene([&](OrvSceneContext &context) { context.insert("strangeLight", 4, &wide, true); });
  const OrvErrorPtr error = acquired(scene)->analyzePass1(scene, frame.image);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 105u);
  EXPECT_NE(messageOf(error).find("OrvSbaCapabilityImpl::setCmdSwitchFromContext"), std::string::npos)
      << messageOf(error);
}

TEST_F(OrvSbaCapabilityTest, FailuresAreErrors) {
  const Frame frame(1800, 0);
  const OrvScenePtr scene = order.addScene();
  const OrvSbaCapabilityPtr sba = acquired(scene);
  OrvImageData lines = frame.image;
  lines.layout = ORV_LINE_INTERLEAVED;
  const OrvErrorPtr layout = sba->analyzePass1(scene, lines);
  ASSERT_FALSE(layout == orvNoError);
  EXPECT_EQ(layout->getCode(), 102u);
  EXPECT_EQ(messageOf(layout), "Function: OrvSbaCapabilityImpl::analyzePass1(): Illegal image layout 1, must be "
                               "either ORV_PIXEL_INTERLEAVED (0) or ORV_BAND_INTERLEAVED (2)");
  OrvImageData empty;
  const OrvErrorPtr none = sba->analyzePass1(scene, empty);
  ASSERT_FALSE(none == orvNoError);
  EXPECT_EQ(none->getCode(), 105u);

  // A scene outside any order finds no statistics to join.
  const OrvScenePtr alone(new OrvScene(99, OrvImageData(), OrvSceneContextPtr(new OrvSceneContext())));
  OrvSbaCapabilityPtr orphan;
  const OrvErrorPtr outside = OrvSbaCapability::acquire(alone, "sba", orphan);
  ASSERT_FALSE(outside == orvNoError);
  EXPECT_EQ(outside->getCode(), 105u);
  EXPECT_EQ(messageOf(outside), "Function: OrvFosCapability::acquire: The scene or order is NULL.");

  // A parameter file whose pcode the cache does not hold.
  OrvSbaCapabilityImpl &balance = body(sba);
  std::strcpy(balance.sbaDpi.params.pcode, "pcode-none");
  OrvCacheToken token = OrvInvalidToken;
  ASSERT_TRUE(order.cache->putByKey(token, "CN-DEFAULT", balance.sbaDpi) == orvNoError);
  OrvSceneContextPtr context;
  scene->getSceneContext(context);
  const OrvErrorPtr missing = balance.setDpiFromContext(context);
  ASSERT_FALSE(missing == orvNoError);
  EXPECT_EQ(missing->getCode(), 5u);
  EXPECT_EQ(messageOf(missing), "Function: OrvSbaCapabilityImpl::setDpiFromContext: pcode pcode-none not found.");
  EXPECT_EQ(balance.pcode, nullptr);
  // Without its pcode the pass refuses instead of reading a null record.
  const OrvErrorPtr pass = sba->analyzePass1(scene, frame.image);
  EXPECT_FALSE(pass == orvNoError);
}

// A broken file in the folder stops the installation with the file's
// error, and a facade made without its files fails plainly.
TEST(OrvSbaCapabilityInstall, BadFilesGiveTheirErrors) {
  struct Case {
    const char *file;
    const char *text;
    std::uint32_t code;
    const char *message;
  };
  const Case cases[] = {
      {"Pcode/pcode-broken", "abc", 1u, "Function: putPcodeDPI: SbaDecodePcode failed, return code 6312"},
      {"Sfs/sfsTable-zero", "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n", 1u,
       "Function: OrvSfsTableDPI::OrvSfsTableDPI(): Makesfs failed, error was 14"},
  };
  for (const Case &c : cases) {
    SbaOrder broken(kShippedSba);
    broken.dir.write(std::string("install/dataPathItems/sba/") + c.file, c.text);
    const OrvErrorPtr error = OrvSbaCapability::initialize();
    ASSERT_FALSE(error == orvNoError) << c.file;
    EXPECT_EQ(error->getCode(), c.code);
    EXPECT_EQ(messageOf(error), c.message);
  }
  SbaOrder uninstalled(kShippedSba);
  // An empty mapping: no parameter file can be selected.
  orvSbaMapping().mappingKeySelector = OrvKeySelector();
  OrvSbaCapabilityPtr capability;
  const OrvErrorPtr error = OrvSbaCapability::acquire(uninstalled.addScene(), "sba", capability);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_NE(messageOf(error).find("Can't select SBA DPI"), std::string::npos) << messageOf(error);
}

}  // namespace orv_sba_capability_test
