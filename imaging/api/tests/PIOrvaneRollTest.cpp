// Rolls through the eight exports: the round trip to the balanced render,
// the scenes' context values, the capability states a roll's end applies,
// and what every export answers for bad input.
#include <gtest/gtest.h>

#include <cstring>
#include <atomic>
#include <numeric>
#include <thread>

#include "OrvSceneContext.h"
#include "piSessionFixture.h"

namespace pi_orvane_roll_test {

using namespace pi_session_fixture;

// A frame of band-interleaved 12-bit planes with distinct samples.
struct Frame {
  Frame(std::int32_t width, std::int32_t height, std::int32_t rollType)
      : in(static_cast<std::size_t>(width) * height * 3), out(in.size(), -1) {
    for (std::size_t i = 0; i < in.size(); ++i) in[i] = static_cast<std::int16_t>((i * 37) % 4096);
    std::memset(&record, 0, sizeof record);
    record.inPlanes = in.data();
    record.outPlanes = out.data();
    record.width = width;
    record.height = height;
    record.rollType = rollType;
    record.dmin[0] = 0x10000 + 120;  // only the low 16 bits count
    record.dmin[1] = -7;
    record.dmin[2] = 300;
    record.productCode = -1;
    record.genCode = 5;
  }
  std::vector<std::int16_t> in;
  std::vector<std::int16_t> out;
  PIPlanarImage record;
};

using Roll = PISession;

TEST_F(Roll, EveryRollTypeRendersItsFrameUnchangedThroughAnEmptyPack) {
  for (std::int32_t rollType = 0; rollType <= 4; ++rollType) {
    SCOPED_TRACE(rollType);
    Frame first(67, 41, rollType), second(5, 3, rollType);
    ASSERT_EQ(PIOrvaneStartNewRoll(10 + rollType, rollType), 1) << log();
    ASSERT_EQ(PIOrvaneAddScene(10 + rollType, 1, &first.record), 1) << log();
    ASSERT_EQ(PIOrvaneAddScene(10 + rollType, 2, &second.record), 1) << log();
    ASSERT_EQ(PIOrvaneEndRoll(10 + rollType, rollType < 4 ? rollType : 4), 1) << log();
    ASSERT_EQ(PIOrvaneAnalyzeRoll(10 + rollType), 1) << log();
    EXPECT_EQ(PIOrvaneAnalyzeScene(10 + rollType, 1), 0);
    ASSERT_EQ(PIOrvaneColorSceneBalancePlanar(10 + rollType, 1, &first.record), 1) << log();
    ASSERT_EQ(PIOrvaneColorSceneBalancePlanar(10 + rollType, 2, &second.record), 1) << log();
    EXPECT_EQ(first.out, first.in);
    EXPECT_EQ(second.out, second.in);
    EXPECT_EQ(PIOrvaneDeleteScene(10 + rollType, 1), 1);
    EXPECT_EQ(PIOrvaneDeleteRoll(10 + rollType), 1);
  }
  EXPECT_EQ(log().find("Error"), std::string::npos) << log();
}

TEST_F(Roll, ARenderIntoTheInputPlanesLeavesThemUnchanged) {
  Frame frame(9, 4, 1);
  const std::vector<std::int16_t> original = frame.in;
  frame.record.outPlanes = frame.in.data();
  ASSERT_EQ(PIOrvaneStartNewRoll(1, 1), 1);
  ASSERT_EQ(PIOrvaneAddScene(1, 1, &frame.record), 1);
  ASSERT_EQ(PIOrvaneColorSceneBalancePlanar(1, 1, &frame.record), 1) << log();
  EXPECT_EQ(frame.in, original);
}

std::vector<std::string> contextEntries(const OrvScenePtr &scene) {
  OrvSceneContextPtr context;
  scene->getSceneContext(context);
  std::vector<std::string> entries;
  for (const char *name :
       {"sourceType", "metric", "dmin", "productCode", "genCode", "_OrvaneUseSBA_", "_useDP2LutBuilding_",
        "userNeutralBalance", "userColorBalance"}) {
    std::uint32_t size = 0;
    if (context->getSize(name, &size) != orvNoError || size == 0) continue;
    std::vector<unsigned char> bytes(size);
    void *buffer = bytes.data();
    if (context->find(name, &buffer, size, true) != orvNoError || buffer == nullptr) continue;
    std::string entry = std::string(name) + "=";
    if (size == 1) {
      entry += std::to_string(bytes[0]);
    } else if (size == 4) {
      std::int32_t value = 0;
      std::memcpy(&value, bytes.data(), 4);
      entry += std::to_string(value);
    } else {
      for (std::uint32_t at = 0; at < size; at += 2) {
        std::int16_t value = 0;
        std::memcpy(&value, bytes.data() + at, 2);
        entry += (at == 0 ? "" : ",") + std::to_string(value);
      }
    }
    entries.push_back(entry);
  }
  return entries;
}

TEST_F(Roll, AFramesContextHoldsTheValuesOfItsRollType) {
  const struct {
    std::int32_t rollType;
    std::int32_t productCode;
    std::vector<std::string> entries;
  } cases[] = {
      {1, -1, {"sourceType=1", "metric=1", "dmin=120,-7,300", "genCode=5"}},
      {2, -1, {"sourceType=1", "metric=1", "dmin=120,-7,300", "genCode=5"}},
      // CN-Fastray frames balance to the roll's grey.
      {3, 0x12345,
       {"sourceType=1", "metric=1", "dmin=120,-7,300", "productCode=9029", "genCode=5", "userNeutralBalance=3",
        "userColorBalance=3"}},
      {0, 17, {"sourceType=5", "metric=3", "_OrvaneUseSBA_=0", "_useDP2LutBuilding_=0"}},
      {4, 17, {"sourceType=3", "metric=3", "_useDP2LutBuilding_=0"}},
  };
  ASSERT_EQ(PIOrvaneStartNewRoll(1, 1), 1);
  std::int32_t sceneId = 0;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.rollType);
    Frame frame(4, 4, c.rollType);
    frame.record.productCode = c.productCode;
    ASSERT_EQ(PIOrvaneAddScene(1, ++sceneId, &frame.record), 1) << log();
    ASSERT_FALSE(behaviour().declared.empty());
    EXPECT_EQ(contextEntries(behaviour().declared.back()), c.entries);
  }
}

// The switches of the four test capabilities after the roll's end, as
// "analysis export working-data" letters; "AxW" is untouched.
std::string switchesOf(const OrvScenePtr &scene, const std::string &name) {
  OrvCapabilityPtr capability;
  if (scene->findCapability(name, capability) != orvNoError || !capability) return "none";
  return std::string(capability->isAnalysisEnabled ? "A" : "x") + (capability->isExportEnabled ? "E" : "x") +
         (capability->isDiagnosticsEnabled ? "W" : "x");
}

TEST_F(Roll, EndRollAppliesTheSettingsFileOrTheBuiltInDefaults) {
  const std::string library = "[SOFTWARE\\Korvel\\KorvelIma]\n";
  const std::string premium = "[SOFTWARE\\Korvel\\KorvelIma\\ColorNegPremium]\n";
  const struct {
    const char *name;
    std::string settings;  // empty: no file
    std::int32_t capabilitySet;
    // pfd, sba, area, toneHelper
    std::vector<std::string> switches;
  } cases[] = {
      {"no file: the premium defaults", "", 2, {"AEx", "AEx", "AEx", "AEx"}},
      {"no file: the standard defaults", "", 1, {"xxx", "AEx", "xxx", "xxx"}},
      {"digital defaults name no pfd", "", 0, {"AxW", "AEx", "AEx", "AEx"}},
      {"one DWORD replaces the defaults", premium + "pfd=dword:0\n", 2, {"xxx", "AxW", "AxW", "AxW"}},
      {"only a string: the defaults", premium + "note=sz:x\n", 2, {"AEx", "AEx", "AEx", "AEx"}},
      {"states outside 0 to 2 are ignored", premium + "pfd=dword:3\nsba=dword:1\n", 2, {"AxW", "AEx", "AxW", "AxW"}},
      {"set 3 without a key changes nothing", "", 3, {"AxW", "AxW", "AxW", "AxW"}},
      {"Vexdal 1",
       library + "Vexdal=dword:1\n" + premium + "pfd=dword:1\nsba=dword:2\n",
       2,
       {"AEx", "AEW", "AxW", "AxW"}},
      {"Vexdal 2",
       library + "Vexdal=dword:2\n" + premium + "pfd=dword:1\nsba=dword:2\n",
       2,
       {"AEW", "AEW", "AxW", "AxW"}},
      {"a broken file: the defaults", premium + "pfd=dword:0\ngarbage\n", 2, {"AEx", "AEx", "AEx", "AEx"}},
      {"a name too long to convert keeps the states read before it",
       "[SOFTWARE\\Korvel\\KorvelIma\\ColorNegFastRay]\nsba=dword:0\n" + std::string(300, 'n') +
           "=dword:1\npfd=dword:0\n",
       3,
       {"AxW", "xxx", "AxW", "AxW"}},
  };
  std::int32_t rollId = 0;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(base / "KorvelIma.reg");
    if (!c.settings.empty()) writeSettings(c.settings);
    Frame frame(4, 4, 1);
    behaviour().declared.clear();
    ASSERT_EQ(PIOrvaneStartNewRoll(++rollId, 1), 1);
    ASSERT_EQ(PIOrvaneAddScene(rollId, 1, &frame.record), 1);
    ASSERT_EQ(PIOrvaneAddScene(rollId, 2, &frame.record), 1);
    EXPECT_EQ(PIOrvaneEndRoll(rollId, c.capabilitySet), 1) << log();
    ASSERT_EQ(behaviour().declared.size(), 2u);
    for (const OrvScenePtr &scene : behaviour().declared) {
      std::vector<std::string> switches;
      for (const char *name : {"pfd", "sba", "area", "toneHelper"}) switches.push_back(switchesOf(scene, name));
      EXPECT_EQ(switches, c.switches);
    }
    EXPECT_EQ(PIOrvaneDeleteRoll(rollId), 1);
  }
}

TEST_F(Roll, AnalysisDumpsTheScenesUnderLogsOnlyWithTheDebugValue) {
  const fs::path dump = base / "Logs" / "KorvelRollScenesPI.txt";
  for (const char *vexdal : {"0", "1"}) {
    SCOPED_TRACE(vexdal);
    writeSettings(std::string("[SOFTWARE\\Korvel\\KorvelIma]\nVexdal=dword:") + vexdal + "\n");
    Frame frame(4, 4, 0);
    ASSERT_EQ(PIOrvaneStartNewRoll(1, 0), 1);
    ASSERT_EQ(PIOrvaneAddScene(1, 1, &frame.record), 1);
    ASSERT_EQ(PIOrvaneEndRoll(1, 0), 1);
    ASSERT_EQ(PIOrvaneAnalyzeRoll(1), 1);
    EXPECT_EQ(fs::exists(dump), std::string(vexdal) == "1");
    ASSERT_EQ(PIOrvaneDeleteRoll(1), 1);
  }
  EXPECT_NE(readFile(dump).find("#Begin TestCapability"), std::string::npos) << readFile(dump);
}

TEST_F(Roll, EngineRefusalsAreLoggedAndAnswered0) {
  Frame frame(4, 4, 1);
  EXPECT_EQ(PIOrvaneStartNewRoll(1, 7), 0);
  EXPECT_NE(log().find("\n\nCiColorCorrectionOrvane::bStartNewRoll - Error setting processing path Error\n"),
            std::string::npos);
  EXPECT_NE(log().find("Can't find processing path named 'UnknownPath'."), std::string::npos) << log();
  EXPECT_EQ(PIOrvaneAddScene(1, 1, &frame.record), 0);  // nothing was listed
  EXPECT_NE(log().find("CiColorCorrectionOrvane::bAddScene - Could not find order in order list Error"),
            std::string::npos);

  ASSERT_EQ(PIOrvaneStartNewRoll(2, 1), 1);
  ASSERT_EQ(PIOrvaneAddScene(2, 1, &frame.record), 1);
  EXPECT_EQ(PIOrvaneAnalyzeRoll(2), 0);
  EXPECT_NE(log().find("\n\nCiColorCorrectionOrvane::AnalyzeRoll Error\n"), std::string::npos);
  EXPECT_NE(log().find("Can't call OrvOrder::analyzeOrder before endOfOrder."), std::string::npos);

  behaviour().refusedSceneId = 9;
  EXPECT_EQ(PIOrvaneAddScene(2, 9, &frame.record), 0);
  EXPECT_NE(log().find("This path does not support the image format."), std::string::npos);

  EXPECT_EQ(PIOrvaneColorSceneBalancePlanar(2, 77, &frame.record), 0);
  EXPECT_NE(log().find("\n\nCiColorCorrectionOrvane::bColorSceneBalancePlanar - NULL Transform Error\n"
                       "An unknown exception was caught.\n"),
            std::string::npos);
  EXPECT_EQ(PIOrvaneColorSceneBalancePlanar(3, 1, &frame.record), 0);
  EXPECT_NE(log().find("CiColorCorrectionOrvane::getTransform - Order Not Found Error"), std::string::npos);
  EXPECT_NE(log().find("CiColorCorrectionOrvane::bColorSceneBalancePlanar - bgetTransform failed Error"),
            std::string::npos);

  EXPECT_EQ(PIOrvaneEndRoll(3, 2), 0);
  EXPECT_NE(log().find("CiColorCorrectionOrvane::EndRoll - Could not find order in order list Error"),
            std::string::npos);
  EXPECT_EQ(PIOrvaneAnalyzeRoll(3), 0);
  EXPECT_NE(log().find("CiColorCorrectionOrvane::AnalyzeRoll - Could not find order in order list Error"),
            std::string::npos);
}

TEST_F(Roll, DeletingARollTwiceFindsItOnlyOnce) {
  ASSERT_EQ(PIOrvaneStartNewRoll(4, 0), 1);
  ASSERT_EQ(PIOrvaneStartNewRoll(5, 0), 1);
  EXPECT_EQ(PIOrvaneDeleteRoll(4), 1);
  EXPECT_EQ(PIOrvaneDeleteRoll(4), 0);
  EXPECT_NE(log().find("\n\nCiColorCorrectionOrvane::bDeleteRoll - Order Not Found Error\n"), std::string::npos);
  // The other roll stays.
  EXPECT_EQ(PIOrvaneEndRoll(5, 3), 1) << log();
  EXPECT_EQ(PIOrvaneDeleteScene(99, 99), 1);
  EXPECT_EQ(PIOrvaneAnalyzeScene(99, 99), 0);
}

TEST_F(Roll, TwoRollsOfOneIdReachTheEarlierUntilItIsDeleted) {
  Frame frame(4, 4, 0);
  ASSERT_EQ(PIOrvaneStartNewRoll(6, 0), 1);
  ASSERT_EQ(PIOrvaneStartNewRoll(6, 4), 1);
  ASSERT_EQ(PIOrvaneAddScene(6, 1, &frame.record), 1);
  ASSERT_EQ(PIOrvaneDeleteRoll(6), 1);
  // The later roll has no scene 1.
  EXPECT_EQ(PIOrvaneColorSceneBalancePlanar(6, 1, &frame.record), 0);
  EXPECT_NE(log().find("NULL Transform"), std::string::npos);
  EXPECT_EQ(PIOrvaneDeleteRoll(6), 1);
  EXPECT_EQ(PIOrvaneDeleteRoll(6), 0);
}

TEST_F(Roll, ARollDeletedWhileItIsAnalysedLivesUntilTheAnalysisEnds) {
  Frame frame(4, 4, 1);
  ASSERT_EQ(PIOrvaneStartNewRoll(8, 1), 1);
  ASSERT_EQ(PIOrvaneAddScene(8, 1, &frame.record), 1);
  ASSERT_EQ(PIOrvaneAddScene(8, 2, &frame.record), 1);
  ASSERT_EQ(PIOrvaneEndRoll(8, 1), 1);
  std::int32_t deleted = -1;
  std::int32_t scenesAfterDelete = -1;
  behaviour().onAnalyze = [&](const OrvOrderPtr &order) {
    deleted = PIOrvaneDeleteRoll(8);
    // The order is still whole: the analysis holds its own reference.
    scenesAfterDelete = 0;
    for (auto at = order->beginScenes(); at != order->endScenes(); ++at) scenesAfterDelete += (*at)->getId();
  };
  EXPECT_EQ(PIOrvaneAnalyzeRoll(8), 1) << log();
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(scenesAfterDelete, 3);
  EXPECT_EQ(PIOrvaneDeleteRoll(8), 0);
}

TEST_F(Roll, RollsOnTwoThreadsRunSideBySide) {
  constexpr int kRollsPerThread = 12;
  std::atomic<int> failures{0};
  const auto runRolls = [&](std::int32_t firstId, std::int32_t rollType) {
    for (std::int32_t id = firstId; id < firstId + kRollsPerThread; ++id) {
      Frame first(23, 7, rollType), second(3, 11, rollType);
      const bool ran = PIOrvaneStartNewRoll(id, rollType) == 1 && PIOrvaneAddScene(id, 1, &first.record) == 1 &&
                       PIOrvaneAddScene(id, 2, &second.record) == 1 && PIOrvaneEndRoll(id, 2) == 1 &&
                       PIOrvaneAnalyzeRoll(id) == 1 &&
                       PIOrvaneColorSceneBalancePlanar(id, 2, &second.record) == 1 &&
                       PIOrvaneColorSceneBalancePlanar(id, 1, &first.record) == 1 && PIOrvaneDeleteRoll(id) == 1;
      if (!ran || first.out != first.in || second.out != second.in) ++failures;
    }
  };
  std::thread other(runRolls, 1000, 1);
  runRolls(2000, 0);
  other.join();
  EXPECT_EQ(failures.load(), 0) << log();
  EXPECT_EQ(behaviour().declared.size(), 4u * kRollsPerThread);
}

TEST_F(Roll, BadRecordsAreRefusedWithoutACrash) {
  ASSERT_EQ(PIOrvaneStartNewRoll(1, 0), 1);
  Frame good(4, 4, 0);
  ASSERT_EQ(PIOrvaneAddScene(1, 1, &good.record), 1);
  const struct {
    const char *name;
    void (*spoil)(PIPlanarImage &);
    bool addRefused;
  } cases[] = {
      {"no input planes", [](PIPlanarImage &r) { r.inPlanes = nullptr; }, true},
      {"no output planes", [](PIPlanarImage &r) { r.outPlanes = nullptr; }, false},
      {"zero width", [](PIPlanarImage &r) { r.width = 0; }, true},
      {"negative height", [](PIPlanarImage &r) { r.height = -4; }, true},
      {"too large to address", [](PIPlanarImage &r) { r.width = r.height = 1 << 16; }, true},
      {"just too large",
       [](PIPlanarImage &r) {
         r.width = 357913942;  // x 3 planes x 2 bytes is 2^31 + 4
         r.height = 1;
       },
       true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Frame frame(4, 4, 0);
    c.spoil(frame.record);
    EXPECT_EQ(PIOrvaneAddScene(1, 2, &frame.record), c.addRefused ? 0 : 1);
    EXPECT_EQ(PIOrvaneColorSceneBalancePlanar(1, 1, &frame.record), 0);
  }
  EXPECT_EQ(PIOrvaneAddScene(1, 3, nullptr), 0);
  EXPECT_EQ(PIOrvaneColorSceneBalancePlanar(1, 1, nullptr), 0);
  EXPECT_NE(log().find("\n\nColorSceneBalancePlanar Error\nAn DroskError exception was thrown: \n"), std::string::npos);
  // The good frame still renders.
  EXPECT_EQ(PIOrvaneColorSceneBalancePlanar(1, 1, &good.record), 1);
  EXPECT_EQ(good.out, good.in);
}

TEST_F(Roll, EndReleasesTheOpenRolls) {
  Frame frame(4, 4, 0);
  ASSERT_EQ(PIOrvaneStartNewRoll(1, 0), 1);
  ASSERT_EQ(PIOrvaneAddScene(1, 1, &frame.record), 1);
  const OrvScenePtr scene = behaviour().declared.front();
  behaviour().declared.clear();
  ASSERT_NE(scene->getOwningOrder(), nullptr);
  EXPECT_EQ(PIEnd(), 0);
  // The order is gone: the scene it held no longer belongs to one.
  EXPECT_EQ(scene->getOwningOrder(), nullptr);
  ASSERT_EQ(begin(), 0);
  EXPECT_EQ(PIOrvaneEndRoll(1, 0), 0);
}

TEST(RollWithoutSession, TheExportsAnswerFailureWithoutAnEngine) {
  Frame frame(4, 4, 0);
  EXPECT_EQ(PIOrvaneStartNewRoll(1, 0), 0);
  EXPECT_EQ(PIOrvaneAddScene(1, 1, &frame.record), 0);
  EXPECT_EQ(PIOrvaneEndRoll(1, 0), 0);
  EXPECT_EQ(PIOrvaneAnalyzeRoll(1), 0);
  EXPECT_EQ(PIOrvaneColorSceneBalancePlanar(1, 1, &frame.record), 0);
  EXPECT_EQ(PIOrvaneDeleteRoll(1), 0);
}

}  // namespace pi_orvane_roll_test

namespace pi_orvane_roll_test {

TEST(SceneCapabilities, ALookUpErrorEndsTheWalkWithItsCode) {
  korvel::testing::TempDir dir;
  fs::create_directory(dir / "Logs");
  piInterfaceState().baseFolder = wide(dir.path().string());
  piInterfaceState().logPath = piInterfaceState().baseFolder + u"\\Logs\\KorvelErrorLogPI.txt";
  // Without an engine the scene has no body: every look-up answers its
  // construction error.
  ASSERT_EQ(CiColorCorrectionOrvane::engine(), nullptr);
  const OrvScenePtr scene(new OrvScene(1, OrvImageData(), OrvSceneContextPtr()));
  ASSERT_NE(scene->getError(), orvNoError);
  CiColorCorrectionOrvane::StateList states;
  states.emplace_back("sba", 1);
  EXPECT_EQ(piWrapper().iSetSceneCapabilities(states, scene), 98);
  const std::string log = readFile(dir / "Logs" / "KorvelErrorLogPI.txt");
  EXPECT_EQ(log.rfind("\n\niSetSceneCapabilities DroskError Error\nAn DroskError exception was thrown: \n", 0), 0u)
      << log;
  EXPECT_NE(log.find("Orvane framework is not initialized."), std::string::npos) << log;
  // Nothing to look up: the walk completes.
  EXPECT_EQ(piWrapper().iSetSceneCapabilities(CiColorCorrectionOrvane::StateList(), scene), 0);
}

}  // namespace pi_orvane_roll_test
