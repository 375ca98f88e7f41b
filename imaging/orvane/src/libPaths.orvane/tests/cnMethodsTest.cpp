// The colour-negative steps: the context read from a scene, the area
// record, the combined shifts of the scanner-table balance, the Dei tree
// walk and result, the image check, and the refusals of steps whose
// capabilities are missing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "OrvDeiCapability.h"
#include "OrvSamplePicture.h"
#include "OrvSceneOfOrderFixture.h"
#include "cnMethods.h"
#include "orvInnermostMessage.h"

namespace cn_methods_test {

// The fixture's constructor only passes "paths" to its base. The scene, the order and the
// directory that the tests use come from that base, and this class adds the scene's context and a
// way to fill it.
class CnMethods : public orv_testing::OrvSceneOfOrderFixture {
 protected:
  CnMethods() : OrvSceneOfOrderFixture("paths") {}
  void SetUp() override {
    // The base goes first because frame and dir, used on the next lines, are its members.
    OrvSceneOfOrderFixture::SetUp();
    frame->getSceneContext(context);
    // Written anew for every test, although no test here names the file.
    dir.write("install/dataPathItems/common/common-ProdCodeTable.dpi", "0, 0\n");
  }
  // The stored width is the width of T, so a caller has to spell out the type: put("productCode",
  // std::int16_t{42}) stores 2 bytes, while a plain 42 would store 4. The context checks widths
  // when an item is read, so the wrong type here turns into error 105 there.
  template <class T>
  void put(const std::string &name, T value) {
    context->insert(name, sizeof value, &value, true);
  }
  OrvSceneContextPtr context;
};

}  // namespace cn_methods_test

using cn_methods_test::CnMethods;

// A key that is absent is no error: the read succeeds and the record keeps its default. Several
// defaults are -1 instead of 0, so that "not given" stays distinct from a real value of 0.
TEST_F(CnMethods, AnEmptyContextGivesTheDefaults) {
  CnContext ctx;
  OrvErrorPtr error;
  ColorNegativePath::getCnContext(error, frame, &ctx);
  ASSERT_TRUE(error == orvNoError) << orvInnermostMessage(error);
  EXPECT_EQ(ctx.sourceType, 0);
  EXPECT_EQ(ctx.productCode, -1);
  EXPECT_EQ(ctx.genCode, -1);
  // The bitwise OR is 0 only when all three values are 0, so one comparison covers the three
  // channels.
  EXPECT_EQ(ctx.dmin[0] | ctx.dmin[1] | ctx.dmin[2], 0);
  EXPECT_EQ(ctx.userContrast, 0);
  EXPECT_EQ(ctx.fugcMode, 0);
  EXPECT_TRUE(ctx.applyFugcAnalysis);
  EXPECT_EQ(ctx.flashFire, -1);
  EXPECT_FALSE(ctx.hasIxInfo);
  EXPECT_EQ(ctx.toneStrategy, 2);
  EXPECT_EQ(ctx.toneAggrSetting, 50);
  EXPECT_TRUE(ctx.toneRecalculateLut);
  EXPECT_TRUE(ctx.toneLimitLut);
  // The test puts no filmIso, yet after the read the context has to give one. Starting from -5, a
  // value that the record doesn't hold, shows that find really wrote into iso and didn't merely
  // report success.
  std::int32_t iso = -5;
  // find takes the address of the pointer and could change it, hence the check for null before iso
  // is compared.
  void *buffer = &iso;
  ASSERT_TRUE(context->find("filmIso", &buffer, 4, true) == orvNoError);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(iso, ctx.filmIso);
  EXPECT_EQ(ctx.filmIso, 0);
}

// The values differ from the defaults of the empty context, so a key that was silently skipped
// would show.
TEST_F(CnMethods, ReadsWhatTheContextHolds) {
  put("sourceType", std::int32_t{1});
  put("productCode", std::int16_t{42});
  put("filmIso", std::int32_t{400});
  const std::int16_t dmin[3] = {300, 500, 700};
  // This doesn't go through put, because an array passed by value decays to a pointer and put
  // would then store the bytes of the pointer. Here sizeof gives the full 6 bytes of the three
  // values.
  context->insert("dmin", sizeof dmin, dmin, true);
  put("userContrast", std::int32_t{4});
  put("flashFire", std::uint8_t{2});
  put("_OrvaneApplyFugcAnalysis_", false);
  put("_OrvaneToneStrategy_", std::int32_t{4});
  // 1100 bytes is a size the read accepts for "aid"; the test with a 4-byte block shows the
  // refusal. The content doesn't matter here, since hasIxInfo alone is checked.
  std::vector<std::uint8_t> ix(1100, 0);
  context->insert("aid", 1100, ix.data(), true);
  CnContext ctx;
  OrvErrorPtr error;
  ColorNegativePath::getCnContext(error, frame, &ctx);
  ASSERT_TRUE(error == orvNoError) << orvInnermostMessage(error);
  EXPECT_EQ(ctx.sourceType, 1);
  EXPECT_EQ(ctx.productCode, 42);
  EXPECT_EQ(ctx.filmIso, 400);
  EXPECT_EQ(ctx.dmin[2], 700);
  EXPECT_EQ(ctx.userContrast, 4);
  // The stored 2 comes back as 1: a given value that isn't zero is reduced to 1, which leaves -1
  // free to mean that no value was given.
  EXPECT_EQ(ctx.flashFire, 1);
  EXPECT_FALSE(ctx.applyFugcAnalysis);
  EXPECT_TRUE(ctx.hasIxInfo);
  EXPECT_EQ(ctx.toneStrategy, 4);
}

// The read isn't undone on failure. sourceType comes before dmin, so its 3 stays in the record,
// while userContrast and toneStrategy still have their defaults of 0 and 2. A caller therefore
// can't take a filled field as proof that the read succeeded.
TEST_F(CnMethods, AnItemOfTheWrongSizeStopsTheRead) {
  put("sourceType", std::int32_t{3});
  put("dmin", std::int32_t{7});  // 4 bytes instead of 6
  CnContext ctx;
  OrvErrorPtr error;
  ColorNegativePath::getCnContext(error, frame, &ctx);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 105u);
  // The outer message names the method that failed, so the origin can be told although the code
  // 105 comes from the context.
  EXPECT_NE(std::string(error->getMessage()).find("ColorNegativePath::getCnContext"), std::string::npos);
  EXPECT_EQ(ctx.sourceType, 3);
  EXPECT_EQ(ctx.userContrast, 0);
  EXPECT_EQ(ctx.toneStrategy, 2);
}

// The block's size has its own refusal, with code 1 and a message of its own, instead of the code
// 105 that a dmin of the wrong size gives. hasIxInfo stays false, so later steps don't rely on a
// block that was never read.
TEST_F(CnMethods, AnIxBlockOfAnotherSizeIsItsOwnError) {
  put("aid", std::int32_t{1});
  CnContext ctx;
  OrvErrorPtr error;
  ColorNegativePath::getCnContext(error, frame, &ctx);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 1u);
  EXPECT_EQ(orvInnermostMessage(error), "Can't get IX information from scene context");
  EXPECT_FALSE(ctx.hasIxInfo);
}

// flashFire is asked first and wins whenever it isn't -1. Otherwise the word in the IX block
// decides, with 1 for flash and 2 for no flash, and without a block the state stays -1. In the two
// "switch wins" cases the block says the opposite, so the result shows which source was used.
TEST(CnAreaInfo, FlashStateFromTheSwitchOrTheIxBlock) {
  struct Case {
    const char *what;
    std::int16_t flashFire;
    bool hasIx;
    std::int32_t ixWord;
    std::int32_t state;
  };
  const Case cases[] = {
      {"no value, no IX information", -1, false, 0, -1},
      {"IX says no flash", -1, true, 2, 0},
      {"IX says flash", -1, true, 1, 1},
      {"the switch wins: off", 0, true, 1, 0},
      {"the switch wins: on", 1, true, 2, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    CnContext ctx;
    ctx.flashFire = c.flashFire;
    ctx.hasIxInfo = c.hasIx;
    // The word is placed at offset 468, where fillAreaInfo looks for it. memcpy works whatever the
    // alignment of that address is, which writing through a cast pointer would not guarantee.
    std::memcpy(ctx.ixInfo + 468, &c.ixWord, 4);
    ctx.balance.sbaFlag = false;
    // 0.25 and -1.5 have exact binary forms, so the copies can be compared with EXPECT_EQ without
    // a tolerance. The balance values all differ from one another, which would reveal two fields
    // copied crosswise.
    ctx.balance.fleshValue = 0.25f;
    ctx.balance.exposureLevel = -1.5f;
    ctx.balance.fleshShift = 12;
    ctx.balance.sbaExposureValue = 77;
    CnAreaInfo info;
    ColorNegativePath::fillAreaInfo(&info, &ctx);
    EXPECT_EQ(info.flashState, c.state);
    EXPECT_FALSE(info.sbaFlag);
    EXPECT_EQ(info.fleshValue, 0.25f);
    EXPECT_EQ(info.exposureLevel, -1.5f);
    EXPECT_EQ(info.fleshShift, 12);
    EXPECT_EQ(info.sbaExposureValue, 77);
  }
}

// ntd picks the source of the neutral part and ctd that of the colour part: 0 takes a, 2 takes b,
// and 1 takes a after a pass through the table. For 0/2, a has the mean 10 and b deviates from its
// own mean of 20 by (-20, 0, 20), which together give (-10, 10, 30).
TEST(CnCombineShifts, NeutralAndColourFromTheirSources) {
  // An SCP table that adds 5 to red, nothing to green, subtracts 5 from blue.
  std::vector<std::int16_t> table(3 * 4096);
  // The three bands lie one after another, so entry i of band b is at b * 4096 + i. Different
  // offsets in red and blue make a read from the wrong band visible.
  for (int b = 0; b < 3; ++b)
    for (int i = 0; i < 4096; ++i) table[b * 4096 + i] = static_cast<std::int16_t>(i + (b == 0 ? 5 : b == 2 ? -5 : 0));
  // a is the same in all channels and so has no colour part, while b has both a neutral and a
  // colour part. That is why 2/0 gives a plain (20, 20, 20).
  const std::int16_t a[3] = {10, 10, 10}, b[3] = {0, 20, 40};
  struct Case {
    std::int16_t ntd, ctd;
    std::int16_t shifts[3];
  };
  const Case cases[] = {
      {0, 2, {-10, 10, 30}},  // N 2667 of (1540,1540,1540), GM 0 and ILL -28 of (1550,1530,1510)
      {2, 0, {20, 20, 20}},
      {0, 0, {10, 10, 10}},   // taken whole
      {2, 2, {0, 20, 40}},
      {1, 1, {5, 10, 15}},    // 1550 - (1545, 1540, 1535)
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.ntd) + "/" + std::to_string(c.ctd));
    // 99 occurs in no expected result, so a channel that wasn't written would fail the comparison.
    std::int16_t shifts[3] = {99, 99, 99};
    ASSERT_TRUE(ColorNegativePath::combineShifts(a, b, table.data(), 4096, c.ntd, c.ctd, shifts));
    EXPECT_EQ(std::vector<std::int16_t>(shifts, shifts + 3), std::vector<std::int16_t>(c.shifts, c.shifts + 3));
  }
}

// A refusal returns false and leaves the caller's shifts as they were, so a caller may keep using
// its earlier values. 3 and -1 lie outside the choices 0 to 2; 1 is a valid choice but needs a
// table, and here there is none.
TEST(CnCombineShifts, AnInvalidChoiceKeepsTheShifts) {
  const std::int16_t a[3] = {10, 10, 10}, b[3] = {0, 20, 40};
  for (const auto &[ntd, ctd] : std::vector<std::pair<std::int16_t, std::int16_t>>{{3, 0}, {0, -1}, {1, 0}}) {
    std::int16_t shifts[3] = {7, 8, 9};
    // A choice of the table without a table is refused like a bad choice.
    EXPECT_FALSE(ColorNegativePath::combineShifts(a, b, nullptr, 0, ntd, ctd, shifts));
    // The three values are folded into one number, 7 + 80 + 900 = 987, to check them in a single
    // comparison.
    EXPECT_EQ(shifts[0] + shifts[1] * 10 + shifts[2] * 100, 7 + 80 + 900);
  }
}

TEST(CnCombineShifts, BalancePointsOutsideTheTableAreHeldToIt) {
  // Shifts of ±3000 put the balance points at -1450 and 4550: read at the
  // table's first and last entries, never beyond them.
  std::vector<std::int16_t> table(3 * 4096);
  // An identity table returns the index it was read at, so each result below tells directly which
  // entry was used.
  for (int b = 0; b < 3; ++b)
    for (int i = 0; i < 4096; ++i) table[b * 4096 + i] = static_cast<std::int16_t>(i);
  const std::int16_t a[3] = {3000, -3000, 0}, b[3] = {0, 0, 0};
  // Left without values, hence the ASSERT on the next line: the shifts may be read only after
  // combineShifts has returned true.
  std::int16_t shifts[3];
  ASSERT_TRUE(ColorNegativePath::combineShifts(a, b, table.data(), 4096, 1, 1, shifts));
  EXPECT_EQ(shifts[0], 1550 - 0);
  // Green's balance point is 1550 + 3000 = 4550, held to entry 4095, so the shift becomes 1550 -
  // 4095 = -2545. Blue stays inside the table: 1550 is read back as 1550 and gives 0.
  EXPECT_EQ(shifts[1], 1550 - 4095);
  EXPECT_EQ(shifts[2], 0);
}

// The walk starts at node 0 and compares that node's metric with its threshold. It ends at a
// terminal node, whose index goes to terminal and whose value becomes the decision. A walk that
// can't end returns false with terminal -1 and decision false, whatever the caller had stored
// there.
TEST(CnDeiTree, WalksToATerminalNode) {
  OrvDeiMetricData metrics{};
  metrics.DeiLumMax = 2000.0f;
  // In these trees a node with metric 1 is the terminal one; its threshold and gotos are filler.
  auto node = [](std::int32_t metric, float threshold, std::int32_t le, std::int32_t gt, std::int32_t value) {
    OrvDecisionNode n;
    n.metric = metric;
    n.threshold = threshold;
    n.lessEqualGoto = le;
    n.greaterGoto = gt;
    n.value = value;
    return n;
  };
  // Node 0 tests metric 3, which is DeiLumMax, against 2000. At most 2000 leads to node 1 with
  // value 1, and more leads to node 2 with value 0. A NaN compares false with everything, so it
  // falls to the greater side. The loop case points node 0 at itself, so the walk needs a limit of
  // its own to return at all.
  const std::vector<OrvDecisionNode> lumTree = {node(3, 2000.0f, 1, 2, 0), node(1, 0, -1, -1, 1),
                                                node(1, 0, -1, -1, 0)};
  struct Case {
    const char *what;
    std::vector<OrvDecisionNode> nodes;
    float lumMax;
    bool walked, decision;
    std::int32_t terminal;
  };
  const Case cases[] = {
      {"terminal at once, value 0", {node(1, 0, -1, -1, 0)}, 0, true, false, 0},
      {"equal goes to at most", lumTree, 2000.0f, true, true, 1},
      {"above goes to greater", lumTree, 2000.5f, true, false, 2},
      {"not a number goes to greater", lumTree, std::numeric_limits<float>::quiet_NaN(), true, false, 2},
      {"a goto out of the tree", {node(3, 0, 5, 5, 0)}, 1.0f, false, false, -1},
      {"a loop", {node(3, 0, 0, 0, 0), node(1, 0, -1, -1, 1)}, 1.0f, false, false, -1},
      {"no nodes", {}, 0, false, false, -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    metrics.DeiLumMax = c.lumMax;
    // 99 and true are the opposite of what a failed walk reports, so the cases that return false
    // also prove that both outputs are written.
    std::int32_t terminal = 99;
    bool decision = true;
    EXPECT_EQ(ColorNegativePath::walkDeiTree(c.nodes, metrics, &terminal, &decision), c.walked);
    EXPECT_EQ(decision, c.decision);
    EXPECT_EQ(terminal, c.terminal);
  }
}

TEST(CnDeiTree, EveryMetricTypeIsRead) {
  // Node 0 tests the metric of its type against 0.5: the metric set to 1
  // sends the walk to node 2 (value 1), the others to node 1 (value 0).
  OrvDeiMetricData metrics{};
  // The order matters: type 2 is the first entry, and the default branch below indexes with type -
  // 2, so types 2 to 7 are covered here. The pointers stay valid through the loop because metrics
  // is assigned to in place and never replaced by another object.
  float *const fields[] = {&metrics.DeiFleshButton, &metrics.DeiLumMax, &metrics.DeiLumMin, &metrics.DeiEdgeMax,
                           &metrics.DeiEdgeMin, &metrics.DeiExposureLevel};
  for (std::int32_t type = 2; type <= 17; ++type) {
    SCOPED_TRACE(type);
    // Cleared in each round, so that a metric set for an earlier type can't send the walk to node
    // 2.
    metrics = OrvDeiMetricData{};
    switch (type) {
      case 8: metrics.DeiAggressiveness = 1; break;
      // This metric is a bool; true counts as 1 and so lies above the threshold of 0.5.
      case 9: metrics.DeiNeuFugc = true; break;
      case 10: metrics.DeiFugcWorkTotal = 1; break;
      case 11: metrics.DeiFugcWorkLow = 1; break;
      case 12: metrics.DeiFugcWorkMid = 1; break;
      case 13: metrics.DeiFugcWorkHigh = 1; break;
      case 14: metrics.DeiExpCorrLow = 1; break;
      case 15: metrics.DeiExpCorrMid = 1; break;
      case 16: metrics.DeiExpCorrHigh = 1; break;
      case 17: metrics.DeiScpLut = 1; break;
      default: *fields[type - 2] = 1; break;
    }
    // no and yes get nothing but a value, and the walk is still expected to end at them. A node
    // left at its defaults therefore has to count as terminal.
    OrvDecisionNode test, no, yes;
    test.metric = type;
    test.threshold = 0.5f;
    test.lessEqualGoto = 1;
    test.greaterGoto = 2;
    no.value = 0;
    yes.value = 1;
    std::int32_t terminal = -1;
    bool decision = false;
    ASSERT_TRUE(ColorNegativePath::walkDeiTree({test, no, yes}, metrics, &terminal, &decision));
    EXPECT_EQ(terminal, 2);
  }
}

// The value is held to the range -32768 to 32767 before it is converted, because converting a
// float that doesn't fit is undefined in C++. The conversion cuts towards zero, so -2.7 gives -2
// and not -3. NaN can't be held by comparisons and needs its own result, 0.
TEST(CnDeiResult, HeldToSixteenBitsThenTruncated) {
  EXPECT_EQ(ColorNegativePath::deiResultOf(-2.7f), -2);
  EXPECT_EQ(ColorNegativePath::deiResultOf(2.7f), 2);
  EXPECT_EQ(ColorNegativePath::deiResultOf(0.0f), 0);
  EXPECT_EQ(ColorNegativePath::deiResultOf(1.0e6f), 32767);
  EXPECT_EQ(ColorNegativePath::deiResultOf(-1.0e6f), -32768);
  EXPECT_EQ(ColorNegativePath::deiResultOf(std::numeric_limits<float>::quiet_NaN()), 0);
}

// One error object serves all the calls, so each call has to replace what the previous one left in
// it.
TEST(CnVerifyImage, AcceptsOnlyTwelveBitThreeBandDensities) {
  orv_testing::OrvSamplePicture good(8, 6, ORV_BAND_INTERLEAVED);
  OrvErrorPtr error;
  ColorNegativePath::verifyImage(error, &good.data);
  EXPECT_TRUE(error == orvNoError);

  OrvImageData sixteen = good.data;
  sixteen.bitsPerPixel = 16;
  ColorNegativePath::verifyImage(error, &sixteen);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 1u);
  const std::string message = orvInnermostMessage(error);
  // rfind with position 0 can match only at the start, so this checks that the message begins with
  // the text.
  EXPECT_EQ(message.rfind("\nImage format { Metric = PDen12", 0), 0u) << message;
  EXPECT_NE(message.find("Bits per pixel = 16"), std::string::npos);
  EXPECT_NE(message.find("}\nis not supported by the color negative path."), std::string::npos);

  OrvImageData empty = good.data;
  // A null image gets its own message instead of the format text, since nothing about the format
  // is at fault.
  empty.image = nullptr;
  ColorNegativePath::verifyImage(error, &empty);
  EXPECT_EQ(orvInnermostMessage(error), "No image data (m_pImage pointer is NULL).");

  // Each function changes one field of an otherwise accepted image, so a refusal can be traced to
  // that field. They capture nothing, which lets them convert to plain function pointers.
  for (auto change : std::vector<void (*)(OrvImageData &)>{
           [](OrvImageData &i) { i.metric = ORV_RIM12; }, [](OrvImageData &i) { i.nBands = 1; },
           [](OrvImageData &i) { i.width = 0; }, [](OrvImageData &i) { i.lineStride = -1; },
           [](OrvImageData &i) { i.packing = ORV_SINGLE_8; }}) {
    OrvImageData wrong = good.data;
    change(wrong);
    ColorNegativePath::verifyImage(error, &wrong);
    EXPECT_NE(orvInnermostMessage(error).find("is not supported by the color negative path."), std::string::npos);
  }
}

// Each step has to stop with code 8 and name the first capability it looks up. The expected
// messages therefore also fix the order of the lookups: sharpening asks for AdaptSharp first on
// export, but for SharpenAdjust first in the analysis.
TEST_F(CnMethods, MissingCapabilitiesAreCodeEight) {
  CnContext ctx;
  ctx.scene = frame;
  // Without these two switches the Fugc and sharpening exports return without a lookup and without
  // an error, and their cases below would fail.
  ctx.useFugc = true;
  ctx.useAdaptSharp = true;
  OrvImageData &image = ctx.analysisImage;
  DroskSmartPtr<OrvParameterPack> pack;
  struct Case {
    const char *what;
    std::function<void(OrvErrorPtr &)> call;
    const char *message;
  };
  const CnBalance balance;
  // The calls capture locals by reference, which holds because they run before this test returns.
  const Case cases[] = {
      {"auto tone looks up Cna first", [&](OrvErrorPtr &e) { ColorNegativePath::analyzeAutoTone(e, frame, &image, &ctx); },
       "Cna capability not found."},
      {"manual tone", [&](OrvErrorPtr &e) { ColorNegativePath::analyzeManualTone(e, frame, &ctx); },
       "ContrastAdjust capability not found."},
      {"manual tone export", [&](OrvErrorPtr &e) { ColorNegativePath::exportManualTone(e, frame, &ctx, &pack); },
       "ContrastAdjust capability not found."},
      {"auto tone export", [&](OrvErrorPtr &e) { ColorNegativePath::exportAutoTone(e, frame, &ctx, &pack); },
       "Cna capability not found."},
      {"area image", [&](OrvErrorPtr &e) { ColorNegativePath::balanceAreaImage(e, frame, false, &balance); },
       "Area capability not found."},
      {"Dei", [&](OrvErrorPtr &e) { ColorNegativePath::CalcDei(e, frame, &ctx); }, "Dei capability not found."},
      {"Asea", [&](OrvErrorPtr &e) { ColorNegativePath::analyzeAsea(e, frame); }, "Asea capability not found."},
      {"attributes", [&](OrvErrorPtr &e) { ColorNegativePath::analyzeAttributes(e, frame, &image, &ctx); },
       "OrderOrientation capability not found."},
      {"falloff", [&](OrvErrorPtr &e) { ColorNegativePath::analyzeFalloff(e, frame, &image, &ctx); },
       "Falloff capability not found."},
      {"Fugc", [&](OrvErrorPtr &e) { ColorNegativePath::analyzeFugc(e, frame, &image, &ctx); },
       "Fugc capability not found."},
      {"Fugc export", [&](OrvErrorPtr &e) { ColorNegativePath::exportFugc(e, frame, &ctx, &pack); },
       "Fugc capability not found."},
      {"sharpening export", [&](OrvErrorPtr &e) { ColorNegativePath::exportSharpening(e, frame, &ctx, &pack); },
       "AdaptSharp capability not found."},
      {"sharpening analysis", [&](OrvErrorPtr &e) { ColorNegativePath::analyzeSharpening(e, frame, &ctx); },
       "SharpenAdjust capability not found."},
      {"post balance", [&](OrvErrorPtr &e) { ColorNegativePath::analyzePostBalance(e, frame, &ctx.balance, &image, 1); },
       "Sba capability not found."},
      {"scanner-table balance", [&](OrvErrorPtr &e) { ColorNegativePath::analyzeScpLutBalance(e, order, &ctx); },
       "SCPLut capability not found."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // A new error for every case, so that a step which reported nothing can't pass on the error of
    // the case before it.
    OrvErrorPtr error;
    c.call(error);
    ASSERT_FALSE(error == orvNoError);
    EXPECT_EQ(error->getCode(), 8u);
    EXPECT_EQ(orvInnermostMessage(error), c.message);
  }
}

// The counterpart of the missing capabilities: with useFugc and useAdaptSharp left at their
// defaults, the same steps succeed although nothing is registered.
TEST_F(CnMethods, StepsSwitchedOffByTheContextLookNothingUp) {
  CnContext ctx;
  ctx.scene = frame;
  DroskSmartPtr<OrvParameterPack> pack;
  OrvErrorPtr error;
  ColorNegativePath::declareFugc(error, frame, &ctx);
  EXPECT_TRUE(error == orvNoError);
  // declareFugc reports no error whether or not it registers something, so the scene is asked
  // directly whether a "fugc" capability exists.
  OrvCapabilityPtr found;
  frame->findCapability("fugc", found);
  EXPECT_FALSE(found);
  ColorNegativePath::analyzeFugc(error, frame, &ctx.analysisImage, &ctx);
  EXPECT_TRUE(error == orvNoError);
  EXPECT_FALSE(ctx.fugcAnalyzed);
  EXPECT_FALSE(ctx.fugcCapability);
  ColorNegativePath::exportFugc(error, frame, &ctx, &pack);
  EXPECT_TRUE(error == orvNoError);
  ColorNegativePath::exportSharpening(error, frame, &ctx, &pack);
  EXPECT_TRUE(error == orvNoError);
  // This one has no switch in the record; it accepts an order on which this test has registered
  // nothing.
  ColorNegativePath::analyzeAneOrder(error, order);
  EXPECT_TRUE(error == orvNoError);
}

// The result isn't in the order of the choice: 1 gives the lowest value 0, both 0 and 2 give 1,
// and both 3 and -1 give 2.
TEST_F(CnMethods, AggressivenessFromTheUsersChoiceAlone) {
  // Without Cna and contrast capabilities only the user's choice counts.
  struct Case {
    std::int32_t userContrast, aggressiveness;
  };
  for (const Case c : {Case{0, 1}, Case{1, 0}, Case{2, 1}, Case{3, 2}, Case{-1, 2}}) {
    SCOPED_TRACE(c.userContrast);
    CnContext ctx;
    ctx.userContrast = c.userContrast;
    // 9 is none of the expected results, so the step has to overwrite it.
    ctx.contrastAggressiveness = 9;
    OrvErrorPtr error;
    ColorNegativePath::resolveContrastAggressiveNess(error, frame, &ctx);
    EXPECT_TRUE(error == orvNoError);
    EXPECT_EQ(ctx.contrastAggressiveness, c.aggressiveness);
  }
  CnContext ctx;
  // Starts as true so that the expected false must come from the call.
  bool aggressive = true;
  OrvErrorPtr error;
  ColorNegativePath::exportsAggressiveToneScale(error, frame, &ctx, &aggressive);
  EXPECT_TRUE(error == orvNoError);
  EXPECT_FALSE(aggressive);
}

// composeAreaTable joins film, scanner table and shifts in that order, and foldAreaTable then
// applies Fugc to the finished table. For red at 100 the stages give 200, 210, 215 and 212.
TEST(CnAreaTable, FilmThenScannerThenShiftsThenFugc) {
  // Four tables that tell each other apart: film doubles, the scanner table
  // adds 10, Fugc subtracts 3, all per band; a shift of 5 on red only.
  const auto table = [](auto entry) {
    std::vector<std::int16_t> made(3 * 4096);
    for (int b = 0; b < 3; ++b)
      for (int i = 0; i < 4096; ++i) made[b * 4096 + i] = static_cast<std::int16_t>(entry(i));
    return made;
  };
  // Values are held to 0 to 4095 after each stage, because the result of one stage is the index
  // into the next.
  const auto held = [](int v) { return v < 0 ? 0 : (v > 4095 ? 4095 : v); };
  const std::vector<std::int16_t> film = table([&](int i) { return held(2 * i); });
  const std::vector<std::int16_t> scp = table([&](int i) { return held(i + 10); });
  const std::vector<std::int16_t> fugc = table([&](int i) { return held(i - 3); });
  const std::int16_t shifts[3] = {5, 0, 0};
  std::vector<std::int16_t> composed;
  ASSERT_TRUE(ColorNegativePath::composeAreaTable(film.data(), scp.data(), shifts, composed));
  ColorNegativePath::foldAreaTable(composed, fugc.data());
  // The inputs include both sides of the upper limit: 2040 reaches exactly 4095 in red after the
  // shift, while 2050 is already held at the film stage. Both end at 4092. Red's smallest value
  // before Fugc is 15 and green's is 10, so the 3 can be taken off below without holding the
  // result again.
  for (int i : {0, 1, 100, 1000, 2040, 2050, 4095}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(composed[i], held(held(held(2 * i) + 10) + 5) - 3);  // red
    EXPECT_EQ(composed[4096 + i], held(held(2 * i) + 10) - 3);      // green
  }
  // An order the other way round would give another value at 100:
  // ((100 - 3) + 5 + 10) * 2 = 224, not 2 * 100 + 10 + 5 - 3 = 212.
  EXPECT_EQ(composed[100], 212);
}

// A null pointer stands for a stage that changes nothing, so with zero shifts every sampled entry
// is its own index.
TEST(CnAreaTable, MissingStagesAreTheIdentity) {
  const std::int16_t none[3] = {0, 0, 0};
  std::vector<std::int16_t> composed;
  ASSERT_TRUE(ColorNegativePath::composeAreaTable(nullptr, nullptr, none, composed));
  ASSERT_EQ(composed.size(), 3u * 4096);
  for (int b = 0; b < 3; ++b)
    for (int i = 0; i < 4096; i += 97) EXPECT_EQ(composed[b * 4096 + i], i);
  // Shifts larger than the table are held to its ends: 4095 - 5000 ends at 0 and 0 + 5000 at 4095.
  // The same vector is used again, so the second call also has to replace the first call's
  // entries.
  const std::int16_t far[3] = {-5000, 0, 5000};
  ASSERT_TRUE(ColorNegativePath::composeAreaTable(nullptr, nullptr, far, composed));
  EXPECT_EQ(composed[4095], 0);
  EXPECT_EQ(composed[2 * 4096], 4095);
}

// CalcDei finds the Dei capability first and then looks at its switch. While it is off, the
// absence of Pfd goes unnoticed and the step succeeds; the later error proves that Pfd really was
// absent during the first call.
TEST_F(CnMethods, ADeiSwitchedOffLooksNothingElseUp) {
  const OrvDeiParams params;
  OrvCapabilityPtr dei(new OrvDeiCapability(frame, "dei", &params));
  dei->isAnalysisEnabled = false;
  ASSERT_TRUE(frame->registerCapability("dei", dei) == orvNoError);
  CnContext ctx;
  OrvErrorPtr error;
  ColorNegativePath::CalcDei(error, frame, &ctx);
  EXPECT_TRUE(error == orvNoError);
  // Switched on, the next capability it needs is missing.
  dei->isAnalysisEnabled = true;
  ColorNegativePath::CalcDei(error, frame, &ctx);
  EXPECT_EQ(orvInnermostMessage(error), "Pfd capability not found.");
}
