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
#include "OrvDcPremiumPath.h"
#include "OrvInit.h"
#include "OrvJpegDeblockPath.h"
#include "OrvAuthoredDataItems.h"
#include "OrvPathTestSupport.h"

namespace orv_engine_paths_test {

namespace fs = std::filesystem;
using orv_path_testing::described;

std::vector<std::string> listed(const std::list<std::string> &names) { return {names.begin(), names.end()}; }

// The description after its first line: the function and message.
std::string message(const OrvErrorPtr &error) {
  const std::string text = described(error);
  return text.substr(text.find('\n') + 1);
}

class OrvEnginePathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(install / "orvaneCacheDir");
    fs::create_directory(install / "dataPathItems");
    // The paths that carry their work set their capability classes up
    // from the parameter data at the start.
    orv_testing::writeAuthoredDataItems(install / "dataPathItems");
  }
  std::unique_ptr<OrvInit> start() { return std::make_unique<OrvInit>(install.path().string().c_str()); }

  korvel::testing::TempDir install;
};

TEST_F(OrvEnginePathsTest, TheEngineRegistersAndStartsTheThirteenPaths) {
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
  ASSERT_EQ(described(engine->getError()), "no error");
  std::list<std::string> registered;
  ASSERT_EQ(described(orvPathMgr->getRegisteredPathNames(registered)), "no error");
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
    EXPECT_TRUE(path->getExcludedCapabilityNames().empty()) << e.name;
  }
  // At the end each shared capability is released once, by the first path
  // (in start order) that uses it.
  engine->terminate();
  EXPECT_EQ(listed(engine->impl->terminatedCapabilityNames),
            (std::vector<std::string>{"area", "flesh", "derender", "rerender"}));
}

TEST_F(OrvEnginePathsTest, WorkNotCarriedYetIsRefusedWithTheTextOfThePath) {
  const auto engine = start();
  ASSERT_EQ(described(engine->getError()), "no error");
  struct Case {
    const char *name;
    const char *className;
  };
  const Case cases[] = {
      {"CN-Enhanced", "OrvCnEnhancedPath"}, {"CN-Fastray", "OrvCnFastrayPath"}, {"CN-Optical", "OrvCnOpticalPath"},
      {"CN-Premium", "OrvCnPremiumPath"},   {"DC-Balance", "OrvDcBalancePath"}, {"DC-Enhanced", "OrvDcEnhancedPath"},
      {"DC-Fastray", "OrvDcFastrayPath"},   {"DC-Premium", "OrvDcPremiumPath"}};
  const OrvScenePtr scene(new OrvScene(1, OrvImageData(), OrvSceneContextPtr(new OrvSceneContext())));
  for (const Case &c : cases) {
    OrvProcessingPathPtr path;
    ASSERT_EQ(described(orvPathMgr->findPath(c.name, path)), "no error");
    const std::string text = std::string(": the ") + c.name + " path is not built into this library yet";
    const std::pair<const char *, OrvErrorPtr> answers[] = {{"declare", path->declare(scene)},
                                                            {"analyzeScene", path->analyzeScene(scene)},
                                                            {"exportParameterPack", path->exportParameterPack(scene)}};
    for (const auto &[operation, error] : answers) {
      ASSERT_FALSE(error == orvNoError) << c.name << " " << operation;
      EXPECT_EQ(error->getCode(), 1u);
      EXPECT_EQ(message(error), std::string("Function: ") + c.className + "::" + operation + text);
    }
  }
}

TEST_F(OrvEnginePathsTest, AnOrderOfAPathWithTheSharedRollAnalysisFailsAtItsFirstScene) {
  const auto engine = start();
  ASSERT_EQ(described(engine->getError()), "no error");
  const OrvOrderPtr order(new OrvOrder(7));
  ASSERT_EQ(described(order->setProcessingPath("DC-Balance")), "no error");
  // The scene stays in the order although its declare is refused.
  EXPECT_FALSE(order->addScene(OrvScenePtr(
                   new OrvScene(1, OrvImageData(), OrvSceneContextPtr(new OrvSceneContext())))) == orvNoError);
  OrvProcessingPathPtr path = order->getProcessingPath();
  const OrvErrorPtr error = path->analyzeOrder(order);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(message(error),
            "Function: OrvDcBalancePath::analyzeScene: the DC-Balance path is not built into this library yet");
}

TEST(OrvEnginePaths, OnlyTheOwnRollAnalysesRefuseAnEmptyOrder) {
  const OrvOrderPtr none;
  const std::pair<OrvProcessingPathPtr, bool> cases[] = {
      {OrvProcessingPathPtr(new OrvArchivePath()), true},    {OrvProcessingPathPtr(new OrvCnPremiumPath()), false},
      {OrvProcessingPathPtr(new OrvCnEnhancedPath()), false}, {OrvProcessingPathPtr(new OrvCnOpticalPath()), false},
      {OrvProcessingPathPtr(new OrvCnFastrayPath()), false},  {OrvProcessingPathPtr(new OrvCpRestorePath()), true},
      {OrvProcessingPathPtr(new OrvDcPremiumPath()), true},   {OrvProcessingPathPtr(new OrvJpegDeblockPath()), true},
  };
  for (const auto &[path, shared] : cases) {
    const OrvErrorPtr error = path->analyzeOrder(none);
    ASSERT_FALSE(error == orvNoError) << path->getName();
    const std::string text = described(error);
    // The shared analysis refuses a missing order; the others have not
    // looked at it yet.
    EXPECT_EQ(text.find("No order to analyze.") != std::string::npos, shared) << text;
    EXPECT_EQ(text.find("path is not built into this library yet") != std::string::npos, !shared) << text;
  }
}

TEST(OrvEnginePaths, ExclusionsByFamily) {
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
  const Case cases[] = {
      {OrvProcessingPathPtr(new OrvCnPremiumPath()),
       {"area"},
       "Function: OrvCnPremiumPath::initialize: No capability in the CN-Premium path can be excluded"},
      {OrvProcessingPathPtr(new OrvCnOpticalPath()),
       {"dust"},
       "Function: OrvCnOpticalPath::initialize: No capability in the CN-Optical path can be excluded"},
      {OrvProcessingPathPtr(new OrvCnEnhancedPath()), {}, "no error"},
      {OrvProcessingPathPtr(new OrvDcFastrayPath()), {"area", "dust"}, "no error"},
      {OrvProcessingPathPtr(new OrvDcFastrayPath()),
       {"sharpenAdjust"},
       "Function: OrvDcFastrayPath::initialize: Capability ' sharpenAdjust' can not be excluded"},
      {OrvProcessingPathPtr(new OrvDcPremiumPath()),
       {"Dust"},
       "Function: OrvDcPremiumPath::initialize: Capability ' Dust' can not be excluded"},
      {OrvProcessingPathPtr(new OrvDcEnhancedPath()), {"anything"}, "no error"},
  };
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
  struct NoRegistry : OrvRegisterName {
    OrvErrorPtr registerName(const std::string &) override { return orvNoError; }
    bool isRegistered(const std::string &) override { return true; }
    OrvErrorPtr unregister(const std::string &) override { return orvNoError; }
  } registry;
  DroskSmartPtr<OrvDcFastrayPath> fastray(new OrvDcFastrayPath());
  ASSERT_EQ(described(fastray->initialize("install", {"area", "dust"}, registry)), "no error");
  const OrvDcExclusions &set = fastray->getExclusions();
  EXPECT_TRUE(set.areaExcluded && set.dustExcluded);
  EXPECT_FALSE(set.blemishExcluded || set.dateExcluded || set.redeyeExcluded || set.scratchExcluded);
  // DC-Fastray keeps no list; DC-Premium keeps the names it was given.
  EXPECT_TRUE(fastray->getExcludedCapabilityNames().empty());
  // A refused name keeps the switches set before it; a new initialize
  // starts from none.
  EXPECT_FALSE(fastray->initialize("install", {"redeye", "flesh", "date"}, registry) == orvNoError);
  EXPECT_TRUE(fastray->getExclusions().redeyeExcluded);
  EXPECT_FALSE(fastray->getExclusions().areaExcluded || fastray->getExclusions().dateExcluded);

  DroskSmartPtr<OrvDcPremiumPath> premium(new OrvDcPremiumPath());
  ASSERT_EQ(described(premium->initialize("install", {"scratch", "blemish"}, registry)), "no error");
  EXPECT_EQ(listed(premium->getExcludedCapabilityNames()), (std::vector<std::string>{"scratch", "blemish"}));
  EXPECT_TRUE(premium->getExclusions().scratchExcluded && premium->getExclusions().blemishExcluded);
  EXPECT_EQ(listed(premium->getExcludableCapabilityNames()),
            (std::vector<std::string>{"area", "blemish", "date", "dust", "redeye", "scratch"}));
  EXPECT_EQ(DroskSmartPtr<OrvDcFastrayPremiumPath>(new OrvDcFastrayPremiumPath())->getName(), "DC-FastrayPremium");
}

TEST(OrvEnginePaths, TeardownReleasesAreaOnceAndSkipsAnExcludedArea) {
  struct Recorder : OrvRegisterName {
    OrvErrorPtr registerName(const std::string &name) override {
      names.push_back(name);
      return orvNoError;
    }
    bool isRegistered(const std::string &name) override {
      return std::find(names.begin(), names.end(), name) != names.end();
    }
    OrvErrorPtr unregister(const std::string &) override { return orvNoError; }
    std::vector<std::string> names;
  };
  struct NoRegistry : OrvRegisterName {
    OrvErrorPtr registerName(const std::string &) override { return orvNoError; }
    bool isRegistered(const std::string &) override { return true; }
    OrvErrorPtr unregister(const std::string &) override { return orvNoError; }
  } registry;

  Recorder first;
  OrvProcessingPathPtr(new OrvJpegDeblockPath())->registerPathCapabilities(first);
  EXPECT_TRUE(first.names.empty());
  OrvProcessingPathPtr(new OrvCnEnhancedPath())->registerPathCapabilities(first);
  OrvProcessingPathPtr(new OrvCpRestorePath())->registerPathCapabilities(first);
  EXPECT_EQ(first.names, (std::vector<std::string>{"area", "flesh"}));

  Recorder excluded;
  DroskSmartPtr<OrvDcFastrayPath> fastray(new OrvDcFastrayPath());
  ASSERT_EQ(described(fastray->initialize("install", {"area"}, registry)), "no error");
  fastray->registerPathCapabilities(excluded);
  EXPECT_TRUE(excluded.names.empty());
  DroskSmartPtr<OrvDcPremiumPath> premium(new OrvDcPremiumPath());
  ASSERT_EQ(described(premium->initialize("install", {"area"}, registry)), "no error");
  premium->registerPathCapabilities(excluded);
  EXPECT_EQ(excluded.names, (std::vector<std::string>{"derender", "rerender", "flesh"}));
  Recorder full;
  OrvProcessingPathPtr(new OrvDcPremiumPath())->registerPathCapabilities(full);
  EXPECT_EQ(full.names, (std::vector<std::string>{"derender", "rerender", "area", "flesh"}));
}

}  // namespace orv_engine_paths_test
