// The order statistics of a roll through the facade: computed from the
// frames' first pass, taken from the film's history, refused, blended into
// the history, and reported.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "OrvCache.h"
#include "OrvFosCapability.h"
#include "OrvFosFrameRecords.h"
#include "OrvFosHistory.h"
#include "OrvPathDouble.h"
#include "OrvProcessingPathMgr.h"
#include "OrvSceneCapability.h"
#include "SbaFrameFixture.h"
#include "orvEngineState.h"
#include "orvNoError.h"
#include "temp_dir.h"

namespace orv_fos_capability_test {

using namespace sba_testing;

// Drops the first line of an error's text, so tests compare just the message. Without a line break
// find gives npos, and npos + 1 wraps to 0, which keeps the whole text.
std::string messageOf(const OrvErrorPtr &error) {
  const std::string description = error ? error->getMessage() : "no error";
  return description.substr(description.find('\n') + 1);
}

// The name has to match the one the path is registered under and the one the orders ask for.
struct Path : OrvPathDouble {
  std::string getName() override { return "P"; }
};

// A frame's scene-balance capability after its first pass.
struct SbaDouble : OrvSceneCapability {
  std::ostream &print(std::ostream &stream) override { return stream; }
  bool getCapabilityFlag() override { return false; }
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &) override { return orvNoError; }

  // The capability under test reads these through pointers, so they must stay in place and alive
  // for as long as an analysis may run.
  std::vector<std::int16_t> planes;
  std::vector<std::int8_t> switches = uprightSwitches();
  SbaFrameStats work{};
  const SbaPcode *pcode = nullptr;
};

// Stands in for the engine's lookup of a frame's records. It lends pointers into the double and
// copies nothing; false tells the caller that the capability is of another class.
bool recordsOfDouble(OrvCapability *capability, OrvFosFrameRecords &records) {
  auto *frame = dynamic_cast<SbaDouble *>(capability);
  if (frame == nullptr) return false;
  records = {frame->planes.data(), frame->switches.data(), &frame->work, frame->pcode};
  return true;
}

// Gives each test its own cache, path manager and order, and points the engine's globals at them.
// Tests add frames to `order`, acquire a capability on it and compare its results with a direct
// calculation. The globals are shared by the process, so whatever SetUp replaces TearDown has to
// put back.
class OrvFosCapabilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    useCache(1 << 22);
    manager.registerPath("P", new Path());
    orvPathMgr = &manager;
    order = OrvOrderPtr(new OrvOrder(1));
    order->setProcessingPath("P");
    // The length is given in bytes, twice the number of 16-bit words.
    const Words block = balancePcode();
    ASSERT_EQ(SbaDecodePcode(block.data(), static_cast<std::int32_t>(2 * block.size()), &pcode), 0);
    // Saved first, because TearDown has to restore it; otherwise tests of other fixtures would go
    // on looking for doubles.
    shippedRecordsOf = orvFosFrameRecordsOf;
    orvFosFrameRecordsOf = recordsOfDouble;
  }
  // The order goes while the cache and the pcode its frames refer to still exist, and the global
  // cache pointer is cleared before the cache is destroyed, so it never points at a dead object.
  void TearDown() override {
    orvFosFrameRecordsOf = shippedRecordsOf;
    order = OrvOrderPtr();
    orvPathMgr = nullptr;
    orvEngineCache = nullptr;
    cache.reset();
    SbaFreePcode(pcode);
  }
  // Each cache gets a new numbered folder, so one made in the middle of a test starts without the
  // histories of the one before.
  void useCache(std::uint32_t budget) {
    const std::filesystem::path folder = dir / ("cache" + std::to_string(++caches));
    std::filesystem::create_directory(folder);
    cache = std::make_unique<OrvCache>(budget, folder.string());
    orvEngineCache = cache.get();
  }
  // A frame of the film (product 5, generation 2) whose cells lie on a
  // line tilted by `tilt` from the aim.
  void addFrame(std::int32_t tilt, const char *sbaName = "sba") {
    OrvSceneContextPtr context(new OrvSceneContext());
    const std::int32_t sourceType = 1;
    const std::int16_t product = 5, generation = 2;
    context->insert("sourceType", 4, &sourceType, true);
    context->insert("productCode", 2, &product, true);
    context->insert("genCode", 2, &generation, true);
    OrvScenePtr scene(new OrvScene(++frames, OrvImageData(), context));
    order->addScene(scene);
    // `doubles` only borrows this pointer. The capability pointer made at the end owns the object,
    // so the entry is good for as long as its scene lives.
    auto *sba = new SbaDouble();
    sba->planes = planesOf([&](std::int32_t i) {
      // Runs from -100 to 100 in steps of 5 and repeats after 41 samples. With a tilt of 2 the
      // second channel at t = 100 is 1000 + 100 + 20 = 1120, while the others are 1100.
      const std::int32_t t = (i % 41) * 5 - 100;
      return Rgb{1000 + t, 1000 + t + tilt * t / 10, 1000 + t};
    });
    // Differs from frame to frame, 51 for the first one, so results depend on which frames were
    // counted.
    for (int c = 0; c < 3; ++c) sba->work.shorts[c] = static_cast<std::int16_t>(50 + frames);
    // Equal to the number of cells flagged below; change the two together.
    sba->work.slots[627] = 100;
    // Flags 100 cells and keeps off the border of the 24 x 36 grid: 34 each in rows 1 and 2, then
    // 32 in row 3. Both loops test `marked`, or the outer one would start another row after the
    // hundredth.
    for (std::int32_t row = 1, marked = 0; row <= 22 && marked < 100; ++row)
      for (std::int32_t column = 1; column <= 34 && marked < 100; ++column, ++marked)
        sba->work.bytes[kSbaClassMapByte + row * 36 + column] = 1;
    sba->pcode = pcode;
    doubles.push_back(sba);
    ASSERT_TRUE(scene->registerCapability(sbaName, OrvCapabilityPtr(sba)) == orvNoError);
  }
  // Works on whatever `order` holds at the time. The check is an EXPECT because the fatal ASSERT
  // form can't be used in a function that returns a value.
  DroskSmartPtr<OrvFosCapability> acquired(std::int32_t mff, std::int32_t maxFrames, bool fosOn, bool useHistory,
                                            const std::string &sbaName = "sba", const std::string &key = "fos") {
    DroskSmartPtr<OrvFosCapability> capability;
    const OrvErrorPtr error = OrvFosCapability::acquire(order, sbaName, key, mff, maxFrames, fosOn, useHistory,
                                                        aimParams(1000, 1000, 1000), nullptr, capability);
    EXPECT_TRUE(error == orvNoError) << messageOf(error);
    return capability;
  }
  // The statistics of the first `count` frames, computed directly.
  SbaFOSResults direct(std::size_t count) {
    // Bypasses the facade but uses the same aim and pcode, so a byte comparison with its results
    // is fair. `count` must not exceed the frames added, and their scenes must still be alive.
    std::vector<const std::int16_t *> planes;
    std::vector<const std::int8_t *> switches;
    std::vector<const SbaFrameStats *> work;
    for (std::size_t i = 0; i < count; ++i)
      planes.push_back(doubles[i]->planes.data()), switches.push_back(doubles[i]->switches.data()),
          work.push_back(&doubles[i]->work);
    const SbaFOSParams params = aimParams(1000, 1000, 1000);
    SbaFOSResults out{};
    EXPECT_EQ(SbaCalcFosResults(static_cast<std::int32_t>(count), 0, reinterpret_cast<const std::int16_t *>(&params),
                                pcode, 0, 0, planes.data(), switches.data(), work.data(), &out),
              0);
    return out;
  }
  std::string printed(OrvFosCapability &capability) {
    std::ostringstream stream;
    capability.print(stream);
    return stream.str();
  }

  // Declared before the cache so that it is destroyed after it; the cache's folders lie inside.
  korvel::testing::TempDir dir;
  std::unique_ptr<OrvCache> cache;
  int caches = 0;
  OrvProcessingPathMgr manager;
  OrvOrderPtr order;
  std::int32_t frames = 0;
  std::vector<SbaDouble *> doubles;
  SbaPcode *pcode = nullptr;
  OrvFosRecordsOf shippedRecordsOf = nullptr;
};

// Two frames against a minimum of three. Without the history this is no error: the analysis counts
// as complete, but there are no results to hand out.
TEST_F(OrvFosCapabilityTest, ARollShorterThanTheMinimumLeavesTheResultsInvalid) {
  addFrame(2);
  addFrame(2);
  const auto capability = acquired(3, 40, true, false);
  ASSERT_TRUE(capability);
  ASSERT_TRUE(capability->analyze(order) == orvNoError);
  EXPECT_TRUE(capability->isAnalysisComplete);
  EXPECT_FALSE(capability->isFosResultsValid());
  EXPECT_EQ(capability->getFosResults(), nullptr);
  std::string text = printed(*capability);
  EXPECT_EQ(text.find("#Begin OrvFosCapability Version = 01.05\n  sbaName = sba\n  FosOn Flag = 1\n"
                      "  Use History Flag = 0\n    FOS results are not valid.\n    fpo derivation was: 3\n"
                      "OrvFosHistory:\n  m_srcInfo1=5\n  m_srcInfo2=2\n  m_srcInfo3=0\n  m_count=0\n"),
            0u);
  const std::string end = "illRSquare=0\n#End OrvFosCapability\n";
  EXPECT_EQ(text.substr(text.size() - end.size()), end);
  // Changes nothing but the reported source: the value 3 was printed as a number, while 2 has a
  // wording of its own.
  capability->setFpoDerivation(2);
  EXPECT_NE(printed(*capability).find("    fpo derivation was from the DPI\n"), std::string::npos);

  // With the history allowed but none stored.
  const auto historic = acquired(3, 40, true, true, "sba", "historic");
  // This capability has a key of its own, since acquiring "fos" again would return the first one
  // with the history switched off.
  const OrvErrorPtr error = historic->analyze(order);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 1u);
  EXPECT_EQ(messageOf(error), "Function: OrvFosCapabilityImpl::analyze(): There is no usable fosHistory for prod/gen 5/2");
  EXPECT_FALSE(historic->isFosResultsValid());
}

// Follows one film through two orders: a full roll puts its statistics into the history, and a
// roll too short for its own takes them back out.
TEST_F(OrvFosCapabilityTest, ComputedStatisticsGoIntoTheHistoryAndComeBackFromIt) {
  for (int tilt : {2, 4, 6, 8}) addFrame(tilt);
  // Four frames are added, but the maximum is three.
  const auto capability = acquired(3, 3, true, false);
  ASSERT_TRUE(capability->analyze(order) == orvNoError);
  ASSERT_TRUE(capability->isFosResultsValid());
  const SbaFOSResults *results = capability->getFosResults();
  ASSERT_NE(results, nullptr);
  // Only the first three frames count.
  const SbaFOSResults expected = direct(3);
  EXPECT_EQ(std::memcmp(results, &expected, sizeof expected), 0);
  // Shows that the fourth frame would have changed the result; without this the comparison above
  // could pass even if the limit were ignored.
  const SbaFOSResults four = direct(4);
  EXPECT_NE(std::memcmp(&expected, &four, sizeof expected), 0);
  EXPECT_NE(printed(*capability).find("  fpo derivation was from FOS\nSbaFOSResults:\n  orderFpo = "),
            std::string::npos);
  // Looks the history up again by source type 1, product 5 and generation 2, the values addFrame
  // puts into the context.
  EXPECT_EQ(OrvFosHistory(1, 5, 2, 0).m_count, 1);
  ASSERT_TRUE(capability->analyze(order) == orvNoError);
  const OrvFosHistory twice(1, 5, 2, 0);
  EXPECT_EQ(twice.m_count, 2);
  // Blending in the same statistics a second time raises the count but leaves the stored values
  // the same to the byte.
  EXPECT_EQ(std::memcmp(&twice.m_fosResults, &expected, sizeof expected), 0);

  // A short roll of the same film takes them from the history.
  order = OrvOrderPtr(new OrvOrder(2));
  // From here on addFrame and acquired work on the new order. Its single frame is below the
  // minimum of three, so the statistics can't be its own.
  order->setProcessingPath("P");
  addFrame(2);
  const auto shortRoll = acquired(3, 40, true, true);
  ASSERT_TRUE(shortRoll->analyze(order) == orvNoError);
  ASSERT_NE(shortRoll->getFosResults(), nullptr);
  EXPECT_EQ(std::memcmp(shortRoll->getFosResults(), &expected, sizeof expected), 0);
  EXPECT_NE(printed(*shortRoll).find("  fpo derivation was from HISTORY\n"), std::string::npos);
  // Invalidation clears both marks, so the results are no longer offered and the analysis no
  // longer counts as done.
  ASSERT_TRUE(shortRoll->invalidateAnalysis() == orvNoError);
  EXPECT_FALSE(shortRoll->isFosResultsValid());
  EXPECT_FALSE(shortRoll->isAnalysisComplete);
}

// The last argument of the history is 1 for these names and 0 for plain "sba". The same film
// therefore has two histories, and the second check shows that nothing leaked into the other one.
TEST_F(OrvFosCapabilityTest, OrdersAfterTheScannerTablesKeepTheirOwnHistory) {
  for (int tilt : {2, 4, 6}) addFrame(tilt, "afterSCPLutSba");
  const auto capability = acquired(3, 40, true, false, "afterSCPLutSba", "afterSCPLutFos");
  ASSERT_TRUE(capability->analyze(order) == orvNoError);
  EXPECT_EQ(OrvFosHistory(1, 5, 2, 1).m_count, 1);
  EXPECT_EQ(OrvFosHistory(1, 5, 2, 0).m_count, 0);
}

TEST_F(OrvFosCapabilityTest, AFailedHistoryUpdateLeavesTheResultsInvalid) {
  for (int tilt : {2, 4, 6}) addFrame(tilt);
  // Swapped in after the frames are built, so the first thing to fail for lack of room is the
  // storing of the history.
  useCache(64);  // too small for any history
  const auto capability = acquired(3, 40, true, false);
  // Three frames meet the minimum, so the statistics themselves can be computed; the failed update
  // alone must withdraw them.
  const OrvErrorPtr error = capability->analyze(order);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_FALSE(capability->isFosResultsValid());
  EXPECT_EQ(capability->getFosResults(), nullptr);
}

TEST_F(OrvFosCapabilityTest, Refusals) {
  struct Case {
    const char *what;
    bool fosOn, useHistory;
    std::string message;
  };
  // One frame is enough throughout this test, as the minimum is set to 1; a refusal is therefore
  // never caused by a short roll.
  addFrame(2);
  const Case cases[] = {
      {"both off", false, false,
       "Function: OrvFosCapabilityImpl::analyze(): Inappropriate fos usage (fosOff and not useHistory)."},
  };
  int round = 0;
  for (const Case &c : cases) {
    // A new key each round, because acquire returns an existing capability with its old flags.
    const auto capability = acquired(1, 40, c.fosOn, c.useHistory, "sba", "fos" + std::to_string(++round));
    const OrvErrorPtr error = capability->analyze(order);
    ASSERT_FALSE(error == orvNoError) << c.what;
    EXPECT_EQ(messageOf(error), c.message) << c.what;
  }
  // A frame without a scene-balance capability under the name.
  const auto other = acquired(1, 40, true, false, "otherSba", "other");
  EXPECT_EQ(messageOf(other->analyze(order)),
            "Function: OrvFosCapabilityImpl::analyzeThis: Sba capability is NULL for scene.");
  // A frame whose context has no product code.
  order = OrvOrderPtr(new OrvOrder(3));
  // A new order also frees the key "fos" for the acquire below.
  order->setProcessingPath("P");
  // Built by hand because addFrame always supplies the product code.
  OrvScenePtr bare(new OrvScene(99, OrvImageData(), OrvSceneContextPtr(new OrvSceneContext())));
  order->addScene(bare);
  const std::int32_t sourceType = 1;
  OrvSceneContextPtr context;
  bare->getSceneContext(context);
  // The source type is supplied so that the product code is the first value found missing.
  context->insert("sourceType", 4, &sourceType, true);
  ASSERT_TRUE(bare->registerCapability("sba", OrvCapabilityPtr(new SbaDouble())) == orvNoError);
  EXPECT_EQ(messageOf(acquired(1, 40, true, false)->analyze(order)),
            "Function: OrvFosCapabilityImpl::analyze(): Can't find 'OrvContextProductCode' in the scene context.");
  // An order without frames.
  order = OrvOrderPtr(new OrvOrder(4));
  order->setProcessingPath("P");
  // With no frames there is no first scene to take the film from, and the analysis answers an
  // error instead of empty statistics.
  const OrvErrorPtr empty = acquired(1, 40, true, false)->analyze(order);
  ASSERT_FALSE(empty == orvNoError);
  EXPECT_EQ(empty->getCode(), 1u);
}

TEST_F(OrvFosCapabilityTest, AcquireFindsTheOrdersCapabilityAndChecksItsClass) {
  const auto first = acquired(3, 40, true, false);
  // The same object, not an equal one: the order keeps the capability under its key.
  EXPECT_EQ(acquired(3, 40, true, false).get(), first.get());
  EXPECT_TRUE(first->isFosOn());
  EXPECT_FALSE(first->getCapabilityFlag());
  // Occupies the key with a capability of another class, which acquire must refuse rather than
  // cast.
  ASSERT_TRUE(order->registerCapability("taken", OrvCapabilityPtr(new SbaDouble())) == orvNoError);
  DroskSmartPtr<OrvFosCapability> capability;
  const OrvErrorPtr error = OrvFosCapability::acquire(order, "sba", "taken", 3, 40, true, false,
                                                      aimParams(1000, 1000, 1000), nullptr, capability);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 102u);
  EXPECT_EQ(messageOf(error), "Function: OrvFosCapability::acquire: Key 'taken' is already registered for capability "
                              "that is not of type OrvFosCapability");
  // The caller's pointer stays empty after the refusal, so the foreign capability can't be used by
  // mistake.
  EXPECT_FALSE(capability);
}

}  // namespace orv_fos_capability_test
