// The thirteen paths the engine builds: registered under their names with
// family and version, cleanly started, refusing plainly the work this
// library does not carry yet, and answering the framework's slots
// (exclusions, match, teardown) as their families and tables say.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "OrvArchivePath.h"
#include "OrvAuthoredSceneFixture.h"
#include "OrvCnEnhancedPath.h"
#include "OrvCnFastrayPath.h"
#include "OrvCnOpticalPath.h"
#include "OrvCnPremiumPath.h"
#include "OrvCpBalancePath.h"
#include "OrvCpFastrayPath.h"
#include "OrvCpRestorePath.h"
#include "OrvDcBalancePath.h"
#include "OrvDcEnhancedPath.h"
#include "OrvDcFastrayPath.h"
#include "OrvDcFastrayPremiumPath.h"
#include "OrvDSbaCapability.h"
#include "OrvDcPremiumPath.h"
#include "OrvInit.h"
#include "OrvJpegDeblockPath.h"
#include "CnAuthoredInstall.h"
#include "OrvPathTestSupport.h"

namespace orv_engine_paths_test {

namespace fs = std::filesystem;
using orv_path_testing::described;
using orv_path_testing::RecordingRegistry;

// Checks the engine's paths in two ways: one test starts a whole OrvInit on a temporary install
// directory, the others build path objects directly and call a single slot on them. The started
// engine is followed from registration through lookup by name to terminate(), and the direct tests
// then look closer at refusals, exclusion switches and teardown. Errors are compared as text, with
// "no error" for success. Two pieces of state outlive a single object: the path manager behind
// orvPathMgr and the static flag OrvDSbaCapability::initialized, so a test that depends on either
// sets it up itself.
std::vector<std::string> listed(const std::list<std::string> &names) { return {names.begin(), names.end()}; }

// The description after its first line: the function and message.
std::string message(const OrvErrorPtr &error) {
  const std::string text = described(error);
  // Without a line break find() gives npos, and npos + 1 wraps to 0, so a one-line text comes back
  // whole.
  return text.substr(text.find('\n') + 1);
}

// SetUp() fills the install directory before a test calls start(). As a fixture member the
// directory also outlives the engine, which is a local of the test body.
class OrvEnginePathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(install / "orvaneCacheDir");
    // The colour-negative paths start their capability classes from it.
    cn_testing::writeAuthoredInstall(install.path());
  }
  // The constructor does the whole start and reports through getError(), so a caller checks that
  // before using the engine. The temporary string lives until the constructor has returned.
  std::unique_ptr<OrvInit> start() { return std::make_unique<OrvInit>(install.path().string().c_str()); }

  korvel::testing::TempDir install;
};

TEST_F(OrvEnginePathsTest, TheEngineRegistersAndStartsTheThirteenPaths) {
  // The last two members are list lengths, not names: adding a capability to a path or making one
  // excludable means changing its row.
  struct Expected {
    const char *name;
    const char *family;
    std::size_t capabilities;
    std::size_t excludable;
  };
  const Expected expected[] = {
      {"Archive", "archive", 12, 0},          {"CN-Enhanced", "colorNegative", 32, 0},
      {"CN-Fastray", "colorNegative", 13, 0}, {"CN-Optical", "colorNegative", 20, 0},
      {"CN-Premium", "colorNegative", 28, 0}, {"CP-Balance", "colorPositive", 12, 0},
      {"CP-Fastray", "colorPositive", 12, 0}, {"CP-Restore", "colorPositive", 13, 0},
      {"DC-Balance", "digitalCamera", 16, 0}, {"DC-Enhanced", "digitalCamera", 20, 0},
      {"DC-Fastray", "digitalCamera", 14, 6}, {"DC-Premium", "digitalCamera", 22, 6},
      {"jpegDeblock", "jpegDeblock", 1, 0},
  };
  const auto engine = start();
  // A failed start ends the test here, since the lookups below need the paths in the manager.
  ASSERT_EQ(described(engine->getError()), "no error");
  std::list<std::string> registered;
  ASSERT_EQ(described(orvPathMgr->getRegisteredPathNames(registered)), "no error");
  // The thirteen names below differ and each must be found, so an equal count leaves no room for
  // an extra path.
  ASSERT_EQ(registered.size(), std::size(expected));
  EXPECT_EQ(engine->impl->pathNames, registered);  // every path started, in byte order
  for (const Expected &e : expected) {
    OrvProcessingPathPtr path;
    ASSERT_EQ(described(orvPathMgr->findPath(e.name, path)), "no error");
    ASSERT_FALSE(path.isNull()) << e.name;
    EXPECT_EQ(path->getName(), e.name);
    EXPECT_EQ(path->getFamilyName(), e.family) << e.name;
    EXPECT_EQ(path->getVersion(), "04.10") << e.name;
    EXPECT_EQ(path->getCapabilityNames().size(), e.capabilities) << e.name;
    EXPECT_EQ(path->getExcludableCapabilityNames().size(), e.excludable) << e.name;
    // The engine was started without exclusions, so even the two paths with six excludable names
    // report none excluded.
    EXPECT_TRUE(path->getExcludedCapabilityNames().empty()) << e.name;
  }
  // At the end each shared capability is released once, by the first path
  // (in start order) that uses it.
  engine->terminate();
  // The order follows from the start order. CP-Balance names area and dsba, but area has already
  // gone, so it adds dsba alone. DC-Premium comes late and finds area, flesh and dsba taken, which
  // leaves derender and rerender at the end.
  EXPECT_EQ(listed(engine->impl->terminatedCapabilityNames),
            (std::vector<std::string>{"area", "flesh", "filmLut", "scpLut", "dsba", "derender", "rerender"}));
}

TEST(OrvEnginePaths, EveryRollAnalysisRefusesAMissingOrder) {
  const OrvOrderPtr none;
  // The shared roll analysis and the colour-negative paths' own one.
  const std::pair<OrvProcessingPathPtr, const char *> cases[] = {
      {OrvProcessingPathPtr(new OrvArchivePath()), "No order to analyze."},
      {OrvProcessingPathPtr(new OrvCpRestorePath()), "No order to analyze."},
      {OrvProcessingPathPtr(new OrvDcPremiumPath()), "No order to analyze."},
      {OrvProcessingPathPtr(new OrvJpegDeblockPath()), "No order to analyze."},
      {OrvProcessingPathPtr(new OrvCnEnhancedPath()), "Parameter order is null."},
      {OrvProcessingPathPtr(new OrvCnPremiumPath()), "Parameter order is null."},
  };
  // The text is searched for, not compared whole, because the function named in front of it may
  // differ from path to path.
  for (const auto &[path, text] : cases) {
    const OrvErrorPtr error = path->analyzeOrder(none);
    ASSERT_FALSE(error == orvNoError) << path->getName();
    EXPECT_NE(described(error).find(text), std::string::npos) << described(error);
  }
}

TEST(OrvEnginePaths, ExclusionsByFamily) {
  // Answers that nothing is registered yet, so a path that got as far as its set-up would go ahead
  // and leave a name in the list.
  struct Registry : OrvRegisterName {
    OrvErrorPtr registerName(const std::string &name) override {
      names.push_back(name);
      return orvNoError;
    }
    bool isRegistered(const std::string &) override { return false; }
    OrvErrorPtr unregister(const std::string &) override { return orvNoError; }
    std::vector<std::string> names;
  } registry;
  struct Case {
    OrvProcessingPathPtr path;
    std::list<std::string> excluded;
    const char *expected;  // "no error" or the message after the function
  };
  // Colour-negative paths refuse any exclusion with one fixed sentence, while the digital camera
  // paths name the capability. Names are case-sensitive: "dust" is excludable in DC-Premium,
  // "Dust" is not. The blank after the opening quote belongs to the message.
  const Case cases[] = {
      {OrvProcessingPathPtr(new OrvCnPremiumPath()),
       {"area"},
       "Function: OrvCnPremiumPath::initialize: No capability in the CN-Premium path can be excluded"},
      {OrvProcessingPathPtr(new OrvCnOpticalPath()),
       {"dust"},
       "Function: OrvCnOpticalPath::initialize: No capability in the CN-Optical path can be excluded"},
      {OrvProcessingPathPtr(new OrvCnEnhancedPath()),
       {"fugc"},
       "Function: OrvCnEnhancedPath::initialize: No capability in the CN-Enhanced path can be excluded"},
      {OrvProcessingPathPtr(new OrvDcFastrayPath()),
       {"sharpenAdjust"},
       "Function: OrvDcFastrayPath::initialize: Capability ' sharpenAdjust' can not be excluded"},
      {OrvProcessingPathPtr(new OrvDcPremiumPath()),
       {"Dust"},
       "Function: OrvDcPremiumPath::initialize: Capability ' Dust' can not be excluded"},
  };
  // Every case has its own path object but all share one registry, so the check after the loop
  // covers all five refusals together.
  for (const Case &c : cases) {
    const OrvErrorPtr error = c.path->initialize("install", c.excluded, registry);
    EXPECT_EQ(error == orvNoError ? "no error" : message(error), c.expected) << c.path->getName();
    if (error != orvNoError) {
      EXPECT_EQ(error->getCode(), 1u);
    }
  }
  EXPECT_TRUE(registry.names.empty());  // an exclusion is checked before anything is set up
}

TEST(OrvEnginePaths, DigitalCameraExclusionsSetTheirSwitches) {
  orv_path_testing::NoRegistry registry;
  DroskSmartPtr<OrvDcFastrayPath> fastray(new OrvDcFastrayPath());
  ASSERT_EQ(described(fastray->initialize("install", {"area", "dust"}, registry)), "no error");
  const OrvDcExclusions &set = fastray->getExclusions();
  // The two names given set their two switches, and the next line shows that the other four stay
  // off.
  EXPECT_TRUE(set.areaExcluded && set.dustExcluded);
  EXPECT_FALSE(set.blemishExcluded || set.dateExcluded || set.redeyeExcluded || set.scratchExcluded);
  // DC-Fastray keeps no list; DC-Premium keeps the names it was given.
  EXPECT_TRUE(fastray->getExcludedCapabilityNames().empty());
  // A refused name keeps the switches set before it; a new initialize
  // starts from none.
  EXPECT_FALSE(fastray->initialize("install", {"redeye", "flesh", "date"}, registry) == orvNoError);
  // The list is worked through in order: redeye sets its switch, flesh is refused, and date is
  // never reached.
  EXPECT_TRUE(fastray->getExclusions().redeyeExcluded);
  // A false area switch shows that the second initialize cleared what the first had set; a false
  // date switch shows that it stopped at flesh.
  EXPECT_FALSE(fastray->getExclusions().areaExcluded || fastray->getExclusions().dateExcluded);

  DroskSmartPtr<OrvDcPremiumPath> premium(new OrvDcPremiumPath());
  ASSERT_EQ(described(premium->initialize("install", {"scratch", "blemish"}, registry)), "no error");
  // The excluded names come back in the order given, scratch before blemish, whereas the
  // excludable names below have a fixed alphabetical order.
  EXPECT_EQ(listed(premium->getExcludedCapabilityNames()), (std::vector<std::string>{"scratch", "blemish"}));
  EXPECT_TRUE(premium->getExclusions().scratchExcluded && premium->getExclusions().blemishExcluded);
  EXPECT_EQ(listed(premium->getExcludableCapabilityNames()),
            (std::vector<std::string>{"area", "blemish", "date", "dust", "redeye", "scratch"}));
  // This path is not among the thirteen the engine registers, so its name can be checked only on
  // an object built here.
  EXPECT_EQ(DroskSmartPtr<OrvDcFastrayPremiumPath>(new OrvDcFastrayPremiumPath())->getName(), "DC-FastrayPremium");
}

// Despite its name, registerPathCapabilities() is the end step: it releases a path's capabilities
// and records each name, and a name already recorded is not released again.
TEST(OrvEnginePaths, TeardownReleasesAreaOnceAndSkipsAnExcludedArea) {
  orv_path_testing::NoRegistry registry;

  RecordingRegistry first;
  OrvProcessingPathPtr(new OrvJpegDeblockPath())->registerPathCapabilities(first);
  EXPECT_TRUE(first.names.empty());
  // Both paths write to the same recorder, so a capability the second shares with the first
  // appears once, at the place the first gave it.
  OrvProcessingPathPtr(new OrvCnEnhancedPath())->registerPathCapabilities(first);
  OrvProcessingPathPtr(new OrvCpRestorePath())->registerPathCapabilities(first);
  EXPECT_EQ(first.names, (std::vector<std::string>{"area", "flesh", "filmLut", "scpLut"}));

  RecordingRegistry excluded;
  DroskSmartPtr<OrvDcFastrayPath> fastray(new OrvDcFastrayPath());
  ASSERT_EQ(described(fastray->initialize("install", {"area"}, registry)), "no error");
  fastray->registerPathCapabilities(excluded);
  // The recorder must still be empty here, because DC-Premium uses it next and its list is
  // compared whole.
  EXPECT_TRUE(excluded.names.empty());
  DroskSmartPtr<OrvDcPremiumPath> premium(new OrvDcPremiumPath());
  ASSERT_EQ(described(premium->initialize("install", {"area"}, registry)), "no error");
  premium->registerPathCapabilities(excluded);
  EXPECT_EQ(excluded.names, (std::vector<std::string>{"derender", "rerender", "flesh", "dsba"}));
  RecordingRegistry full;
  // No initialize() ran on this object, so no exclusion is set and all five names appear. Compared
  // with the list above, area alone is added, between rerender and flesh.
  OrvProcessingPathPtr(new OrvDcPremiumPath())->registerPathCapabilities(full);
  EXPECT_EQ(full.names, (std::vector<std::string>{"derender", "rerender", "area", "flesh", "dsba"}));
}

// The digital balance's files go with the engine's cache: the slide path,
// which relies on the balance installing itself, forgets the installation
// at the end, so that the next engine's first balance installs again.
TEST(OrvEnginePaths, TheSlideBalancePathForgetsTheBalanceInstallationAtTheEnd) {
  RecordingRegistry recorder;
  // Running an empty step that succeeds sets the flag without installing any balance files.
  ASSERT_EQ(described(OrvDSbaCapability::initialized.run([]() -> OrvErrorPtr { return orvNoError; })), "no error");
  // The flag must be seen set first; otherwise the last check would pass even if the teardown
  // never touched it.
  ASSERT_TRUE(OrvDSbaCapability::initialized.isSet());
  OrvProcessingPathPtr(new OrvCpBalancePath())->registerPathCapabilities(recorder);
  EXPECT_EQ(recorder.names, (std::vector<std::string>{"area", "dsba"}));
  EXPECT_FALSE(OrvDSbaCapability::initialized.isSet());
}

}  // namespace orv_engine_paths_test
