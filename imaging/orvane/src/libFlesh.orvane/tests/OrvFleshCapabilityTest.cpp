// The flesh capability: installation of both folders, the parameter file a
// scene gets, its tables, the export of the balance, the getters, the dump
// and the release of the registries.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "FleshFrame.h"
#include "FleshTestSkinSeam.h"
#include "OrvFleshCapability.h"
#include "OrvFleshRegistry.h"
#include "OrvFrameTableFixture.h"
#include "OrvLut.h"
#include "getSceneAndOrderNames.h"

namespace orv_flesh_capability_test {

using orv_frame_table_fixture::messageOf;

// Four values with the peak at index 2 and 0.1 elsewhere. std::to_string writes six decimals, so
// 0.8 goes out as "0.800000" and reads back as the same double, which lets the tests compare table
// values with EXPECT_EQ.
std::string table(double peak) {
  std::string text = "size = 4\nvals =\n";
  for (int i = 0; i < 4; ++i) text += std::to_string(i == 2 ? peak : 0.1) + " ";
  return text + "\n";
}

// The aim serves as the file's fingerprint: whole numbers such as 1602 survive std::to_string
// exactly. sKey can be replaced to name a table that is not installed. The text ends in a newline,
// so a caller can append further keys to it.
std::string parameters(double aim, const std::string &sKey = "condProbTblS.txt") {
  return "useAdvanced = 0\noneDTable = 1\nfleshNeutralAim = " + std::to_string(aim) +
         "\nlCondProbKey = condProbTblL.txt\nsCondProbKey = " + sKey + "\ntCondProbKey = condProbTblT.txt\n";
}

// Each test starts from a cache that initialize() has already filled from the files written in
// SetUp. A test that needs other files writes them and calls initialize() again.
class OrvFleshCapabilityTest : public orv_frame_table_fixture::OrvFrameTableFixture {
 protected:
  void SetUp() override {
    OrvFrameTableFixture::SetUp();
    // The three tables differ in their peak (0.7, 0.8, 0.9), so a table attached to the wrong
    // channel shows up in the values.
    write("flesh/CondProbTables", "condProbTblL.txt", table(0.7));
    write("flesh/CondProbTables", "condProbTblS.txt", table(0.8));
    write("flesh/CondProbTables", "condProbTblT.txt", table(0.9));
    // Not a table name: never read (it would not scan).
    write("flesh/CondProbTables", "L-condProbTbl.dpi", "nonsense\n");
    // Each file of the fallback chain is told apart by its aim.
    write("flesh/FleshDPI", "flesh-srcType-metric-NEGATIVE_35-ORV_RIM12.dpi", parameters(1601));
    write("flesh/FleshDPI", "flesh-srcType-metric-NEGATIVE_35-default.dpi", parameters(1602));
    write("flesh/FleshDPI", "flesh-srcType-metric-default-ORV_ROM12.dpi", parameters(1603));
    write("flesh/FleshDPI", "flesh-srcType-metric-default-default.dpi", parameters(1604));
    write("flesh/FleshDPI", "readme.txt", "not parameters\n");
    // Runs after all the files are written, because initialize() reads the folders as they stand
    // at the time of the call.
    const OrvErrorPtr error = OrvFleshCapability::initialize();
    ASSERT_TRUE(error == orvNoError) << messageOf(error);
  }
  // The registries are process-wide singletons, so a network left in them would still be found by
  // the next test.
  void TearDown() override {
    OrvFleshCapability::releaseFleshRegistries();
    OrvFrameTableFixture::TearDown();
  }
  // A zero leaves the key out of the context altogether, which is how the tests express "nothing
  // stored". The scene is added to the fixture's order because OrvFleshCapabilityImpl refuses a
  // scene that belongs to none.
  OrvScenePtr scene(std::int32_t sourceType, std::int32_t metric) {
    OrvSceneContextPtr context(new OrvSceneContext());
    if (sourceType != 0) context->insert("sourceType", 4, &sourceType, true);
    if (metric != 0) context->insert("metric", 4, &metric, true);
    OrvScenePtr made(new OrvScene(++frames, OrvImageData(), context));
    order->addScene(made);
    return made;
  }
  // The token starts out invalid and both conditions must hold, so a lookup that reports no error
  // but hands back no token still counts as absent.
  bool cached(const std::string &key) {
    OrvCacheToken token = OrvInvalidToken;
    return cache->lookup(token, key) == orvNoError && token != OrvInvalidToken;
  }
};

TEST_F(OrvFleshCapabilityTest, InstallsBothFoldersByName) {
  EXPECT_TRUE(cached("condProbTblL.txt"));
  EXPECT_TRUE(cached("condProbTblT.txt"));
  EXPECT_FALSE(cached("L-condProbTbl.dpi"));
  EXPECT_TRUE(cached("flesh-srcType-metric-default-default.dpi"));
  EXPECT_FALSE(cached("readme.txt"));
}

// SetUp's installation has already succeeded here; the second one meets two new files. ARCHIVE
// sorts before CHROME_35, so the run stops at the missing condProbTblX.txt and never reaches the
// second file, although that one is valid.
TEST_F(OrvFleshCapabilityTest, AParameterFileNamingAMissingTableStopsTheInstallation) {
  write("flesh/FleshDPI", "flesh-srcType-metric-ARCHIVE-default.dpi", parameters(1610, "condProbTblX.txt"));
  write("flesh/FleshDPI", "flesh-srcType-metric-CHROME_35-default.dpi", parameters(1611));
  const OrvErrorPtr error = OrvFleshCapability::initialize();
  ASSERT_TRUE(error != orvNoError);
  EXPECT_EQ(error->getCode(), 1u);
  EXPECT_EQ(messageOf(error),
            "Function: OrvFleshCapability::initialize: Can't find condProbTbl key condProbTblX.txt in cache.");
  // The tables remain in the cache after the failure; nothing is rolled back.
  EXPECT_TRUE(cached("condProbTblS.txt"));
  // Listed after the broken one (the listing is in byte order).
  EXPECT_FALSE(cached("flesh-srcType-metric-CHROME_35-default.dpi"));
}

// The three refusals are told apart by their messages. Each step builds on the state the previous
// one left, so their order matters.
TEST_F(OrvFleshCapabilityTest, InstallationRefusals) {
  orvInstallFolder().clear();
  EXPECT_EQ(messageOf(OrvFleshCapability::initialize()),
            "Function: OrvFleshCapability::initialize: Can't find install directory.");
  orvInstallFolder() = (dir / "elsewhere").string();
  const OrvErrorPtr error = OrvFleshCapability::initialize();
  ASSERT_TRUE(error != orvNoError);
  EXPECT_EQ(error->getCode(), 301u);
  EXPECT_EQ(messageOf(error),
            "Function: OrvFleshCapability::initialize: Error opening the flesh CondProbTables directory ");
  // The install folder still points to a directory that does not exist, yet the cache message
  // comes back: the cache is checked before any folder is opened.
  orvEngineCache = nullptr;
  EXPECT_EQ(messageOf(OrvFleshCapability::initialize()),
            "Function: OrvFleshCapability::initialize: Orvane cache does not exist.");
  // The global pointer is put back before TearDown runs.
  orvEngineCache = cache;
}

// Four names are tried from the most to the least specific, and the source type outranks the
// metric. Source type 1 with metric 3 could match both NEGATIVE_35-default (1602) and
// default-ORV_ROM12 (1603), and 1602 wins. Source type 5 has no file of its own, so metric 3 then
// reaches 1603 and metric 2 falls through to 1604.
TEST_F(OrvFleshCapabilityTest, ParameterFilesFallBackToDefaultWords) {
  struct Case {
    const char *what;
    std::int32_t sourceType, metric;
    double aim;
  };
  const std::vector<Case> cases = {
      {"source type and metric", 1, 2, 1601},
      {"another metric", 1, 3, 1602},
      {"no metric", 1, 0, 1602},
      {"another source type with a metric of its own", 5, 3, 1603},
      {"another source type", 5, 2, 1604},
      {"nothing stored", 0, 0, 1604},
  };
  for (const Case &c : cases) {
    const OrvFleshCapabilityImpl impl(scene(c.sourceType, c.metric));
    ASSERT_TRUE(impl.getError() == orvNoError) << c.what << ": " << messageOf(impl.getError());
    EXPECT_EQ(impl.model.params.fleshNeutralAim, c.aim) << c.what;
    ASSERT_NE(impl.model.params.sCondProb, nullptr) << c.what;
    // Index 2 holds the peak, so 0.8 proves that the S table, and not L or T, was attached.
    EXPECT_EQ(impl.model.params.sCondProb[2], 0.8) << c.what;
    EXPECT_EQ(impl.model.params.tCondProb[2], 0.9) << c.what;
    EXPECT_EQ(impl.model.params.lCondProb[0], 0.1) << c.what;
  }
}

TEST_F(OrvFleshCapabilityTest, ConstructionFailures) {
  // This scene is never passed to addScene, unlike those made by scene().
  const OrvScenePtr alone(new OrvScene(99, OrvImageData(), OrvSceneContextPtr(new OrvSceneContext())));
  EXPECT_EQ(messageOf(OrvFleshCapabilityImpl(alone).getError()),
            "Function: OrvFleshCapabilityImpl::OrvFleshCapabilityImpl: Scene does not belong to an order.");
  // A parameter file in the cache whose table is not.
  OrvFleshDPI dpi;
  // The L key names an installed table and the S key does not. The tables are resolved in the
  // order L, S, so the failure leaves the first pointer set and the second null, as the dump below
  // shows.
  std::snprintf(dpi.model.params.lCondProbKey, FleshParams::kTextSize, "%s", "condProbTblL.txt");
  std::snprintf(dpi.model.params.sCondProbKey, FleshParams::kTextSize, "%s", "missing.txt");
  OrvCacheToken token = OrvInvalidToken;
  // Stored directly under its key, because initialize() would refuse a parameter file whose table
  // is missing.
  ASSERT_TRUE(cache->putByKey(token, "flesh-srcType-metric-JPEG-default.dpi", dpi) == orvNoError);
  // Source type 8 without a metric leads to the JPEG-default entry just stored.
  const OrvFleshCapabilityImpl impl(scene(8, 0));
  ASSERT_TRUE(impl.getError() != orvNoError);
  EXPECT_EQ(impl.getError()->getCode(), 5u);
  EXPECT_EQ(messageOf(impl.getError()),
            "Function: OrvFleshCapabilityImpl::OrvFleshCapabilityImpl: sCondProb missing.txt not found.");
  std::ostringstream dump;
  // An object whose construction failed can still be printed.
  impl.print(dump);
  EXPECT_NE(dump.str().find("lCondProb = NOT-NULL\nsCondProb = NULL\n"), std::string::npos);

  std::filesystem::create_directory(dir / "empty");
  OrvCache empty(1 << 20, (dir / "empty").string());
  // The global points to a local cache for this one construction and is restored straight after,
  // before that cache goes out of scope. With no entries at all, even the default-default name
  // finds nothing.
  orvEngineCache = &empty;
  const OrvFleshCapabilityImpl none(scene(1, 2));
  orvEngineCache = cache;
  EXPECT_EQ(messageOf(none.getError()), "Function: OrvFleshCapabilityImpl::OrvFleshCapabilityImpl: Flesh dpi not found.");
}

// Each entry is its index plus the channel's shift, clamped to 0..4095. With -20, entries 0 to 20
// are 0, entry 21 is 1 and entry 4095 is 4075. A shift of 0 gives the identity, and 5000 drives
// even entry 0 to 4095.
TEST_F(OrvFleshCapabilityTest, ExportsTheBalanceAfterTheShift) {
  DroskSmartPtr<OrvFleshCapability> capability;
  ASSERT_TRUE(OrvFleshCapability::acquire(scene(1, 2), "flesh", capability) == orvNoError);
  auto *impl = dynamic_cast<OrvFleshCapabilityImpl *>(capability->impl);
  ASSERT_NE(impl, nullptr);
  impl->model.totalShifts[0] = -20;
  impl->model.totalShifts[1] = 0;
  impl->model.totalShifts[2] = 5000;
  OrvCapabilityParameterPackPtr pack;
  ASSERT_TRUE(capability->exportPack(pack) == orvNoError);
  ASSERT_TRUE(pack);
  EXPECT_EQ(pack->getName(), "flesh");
  OrvOperandPtr operand;
  ASSERT_TRUE(pack->getNthOperand(0, operand) == orvNoError);
  // The pointer is borrowed from operand, which has to stay alive while lut is used.
  auto *lut = dynamic_cast<OrvLut<std::int16_t> *>(operand.get());
  ASSERT_NE(lut, nullptr);
  EXPECT_EQ(lut->getType(), 806);
  EXPECT_EQ(lut->getName(), "flesh");
  EXPECT_EQ(lut->rows, 4096);
  EXPECT_EQ(lut->columns, 3);
  // The channels lie one after another, 4096 values each, so channel k starts at k * 4096.
  std::vector<std::int16_t> values(3 * 4096);
  lut->copyData(values.data());
  for (int i = 0; i <= 20; ++i) EXPECT_EQ(values[i], 0) << i;
  EXPECT_EQ(values[21], 1);
  EXPECT_EQ(values[4095], 4075);
  for (int i = 0; i < 4096; ++i) ASSERT_EQ(values[4096 + i], i) << i;
  for (int i = 0; i < 4096; ++i) ASSERT_EQ(values[8192 + i], 4095) << i;
}

TEST_F(OrvFleshCapabilityTest, FacadeAnalysisAndGetters) {
  FleshTestSkinSeam seam;
  // The seam is a local object, and the registration is global. It is taken out again further
  // down, before the object goes away.
  OrvFleshSkinSeam::install(&seam);
  const OrvScenePtr frame = scene(1, 2);
  DroskSmartPtr<OrvFleshCapability> capability, again;
  ASSERT_TRUE(OrvFleshCapability::acquire(frame, "flesh", capability) == orvNoError);
  ASSERT_TRUE(OrvFleshCapability::acquire(frame, "flesh", again) == orvNoError);
  // Acquiring twice for the same scene and name yields one shared object, so an analysis made
  // through one pointer is visible through the other.
  EXPECT_EQ(capability.get(), again.get());
  EXPECT_FALSE(capability->getCapabilityFlag());

  // Starting from -1 shows that the getter really writes: before any analysis it answers 0 without
  // an error.
  float magnitude = -1.0f;
  EXPECT_TRUE(capability->getFleshAdjMagnitude(magnitude) == orvNoError);
  EXPECT_EQ(magnitude, 0.0f);
  EXPECT_EQ(messageOf(capability->getShifts(nullptr)),
            "Function: OrvFleshCapability::getShifts: paShifts parameter is NULL");

  auto *impl = dynamic_cast<OrvFleshCapabilityImpl *>(capability->impl);
  flesh_frame::plainSettings(impl->model.params);
  // Mean 1640 + 130 × 0.3 / 0.361 above the aim: fleshAdj 0.3.
  flesh_frame::Frame image(10, 10, 1900, 1700, 1500);
  OrvImageData record = image.record();
  const std::int16_t shifts[3] = {0, 0, 0};
  // The frame's mean is (1900 + 1700 + 1500) / 3 = 1700 and the aim lies 108.03 above it, at
  // 1808.03. Then 108.03 × 0.361 / 130 gives the 0.3 expected below.
  impl->model.params.fleshNeutralAim = 1700.0 + 130 * 0.3 / 0.361;
  ASSERT_TRUE(capability->analyze(frame, &record, &record, shifts, 0.0f, true, false) == orvNoError);
  EXPECT_TRUE(capability->isAnalysisComplete);
  ASSERT_TRUE(capability->getFleshAdjMagnitude(magnitude) == orvNoError);
  EXPECT_NEAR(magnitude, 0.3f, 1e-6);
  std::int16_t got[3] = {};
  ASSERT_TRUE(capability->getShifts(got) == orvNoError);
  // trunc(39 × 0.5 / 1.732) = 11.
  EXPECT_EQ(got[0], 11);
  double maxProb = 0;
  ASSERT_TRUE(capability->getMaxProb(maxProb) == orvNoError);
  EXPECT_EQ(maxProb, 1.0);

  // A failed analysis completes too and keeps what the last one found.
  OrvFleshSkinSeam::install(nullptr);
  // Reset by hand, so that finding it true afterwards can come only from the failing run.
  capability->isAnalysisComplete = false;
  EXPECT_TRUE(capability->analyze(frame, &record, &record, shifts, 0.0f, true, false) != orvNoError);
  EXPECT_TRUE(capability->isAnalysisComplete);
  ASSERT_TRUE(capability->getFleshAdjMagnitude(magnitude) == orvNoError);
  EXPECT_NEAR(magnitude, 0.3f, 1e-6);
}

// The getters return the construction error but treat their outputs differently: getShifts leaves
// the caller's array untouched, while getMaxProb overwrites the value with 0.
TEST_F(OrvFleshCapabilityTest, AFailedFacadeAnswersWithItsError) {
  const OrvScenePtr alone(new OrvScene(98, OrvImageData(), OrvSceneContextPtr(new OrvSceneContext())));
  OrvFleshCapability capability(alone);
  ASSERT_TRUE(capability.getError() != orvNoError);
  std::int16_t shifts[3] = {11, 12, 13};
  EXPECT_TRUE(capability.getShifts(shifts) == capability.getError());
  EXPECT_EQ(shifts[0], 11);
  double maxProb = 5;
  EXPECT_TRUE(capability.getMaxProb(maxProb) == capability.getError());
  EXPECT_EQ(maxProb, 0.0);
  DroskSmartPtr<OrvFleshCapability> none;
  // A failed acquire leaves the pointer empty, so the error has to be taken from the return value.
  EXPECT_TRUE(OrvFleshCapability::acquire(alone, "flesh", none) != orvNoError);
  EXPECT_FALSE(none);
}

TEST_F(OrvFleshCapabilityTest, PrintsItsModelBetweenTheMarks) {
  OrvFleshCapability capability(scene(0, 0));
  std::ostringstream out;
  capability.print(out);
  const std::string text = out.str();
  // rfind with position 0 can match only at the start of the text, so this is a prefix test.
  EXPECT_EQ(text.rfind("#Begin OrvFleshCapability Version = 04.00\n OrvFleshParams:\nFleshParams:\n", 0), 0u);
  EXPECT_NE(text.find("fleshNeutralAim = 1604\n"), std::string::npos);
  EXPECT_NE(text.find("     totalShifts =      0 0 0 \n\n#End OrvFleshCapability\n"), std::string::npos);
}

TEST_F(OrvFleshCapabilityTest, ReleasingTheRegistriesForgetsTheNetworks) {
  write("flesh/FleshDPI", "skin.bn",
        "type general nodes 1\n0 name flesh type free parent -1 children 0 states 2 names y n cpt 0.5 0.5 end\n");
  // The network is named by a key appended to the parameter text, and reading this file during
  // installation is what registers skin.bn.
  write("flesh/FleshDPI", "flesh-srcType-metric-ARCHIVE-default.dpi",
        parameters(1620) + "bayesianNetKey = skin.bn\n");
  ASSERT_TRUE(OrvFleshCapability::initialize() == orvNoError);
  std::shared_ptr<const BnTree> network;
  EXPECT_TRUE(OrvFleshRegistry::instance().findBnTree("skin.bn", network));
  // TearDown releases once more, so releasing registries that are already empty has to work.
  OrvFleshCapability::releaseFleshRegistries();
  EXPECT_FALSE(OrvFleshRegistry::instance().findBnTree("skin.bn", network));
}

// The number is padded with zeros to a width of three, sign included: 7 gives 007 and -5 gives
// -05. Longer numbers such as 1234 are not cut.
TEST_F(OrvFleshCapabilityTest, ScenesAndOrdersWithoutANameAreNumbered) {
  struct Case {
    std::int32_t id;
    const char *name;
  };
  for (const Case &c : {Case{7, "scene007"}, Case{1234, "scene1234"}, Case{-5, "scene-05"}, Case{0, "scene000"}}) {
    // The order name starts as "x" to show that a scene without an order clears it instead of
    // leaving it alone.
    std::string sceneName, orderName = "x";
    // This local hides the fixture's scene() inside the loop; the call after the loop reaches the
    // method again.
    const OrvScenePtr scene(new OrvScene(c.id, OrvImageData(), OrvSceneContextPtr(new OrvSceneContext())));
    getSceneAndOrderNames(scene, sceneName, orderName);
    EXPECT_EQ(sceneName, c.name);
    EXPECT_EQ(orderName, "");
  }
  std::string sceneName, orderName;
  getSceneAndOrderNames(scene(0, 0), sceneName, orderName);
  EXPECT_EQ(orderName, "order001");
}

}  // namespace orv_flesh_capability_test
