// Start and end of the engine's paths: initialisation in byte order with a
// class shared by several paths set up once, the end step releasing each
// capability once whichever path comes first, and a new start setting
// everything up again.
#include <gtest/gtest.h>

#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "OrvInit.h"
#include "OrvPathDouble.h"
#include "OrvPathFactoryTable.h"
#include "OrvPathTestSupport.h"
#include "orvInitializeCapabilityClasses.h"
#include "orvTerminateCapabilities.h"

namespace orv_path_lifecycle_test {

namespace fs = std::filesystem;
using orv_path_testing::described;

// Set-ups and releases in the order they ran.
std::vector<std::string> setUps;
std::vector<std::string> releases;
// The class whose set-up fails; empty for none.
std::string failingClass;

template <const char *Name>
OrvErrorPtr setUp() {
  setUps.push_back(Name);
  if (failingClass == Name) return OrvError::create(5, "setUp", "no parameter files", "src/test/setUp", 1);
  return orvNoError;
}

template <const char *Name>
void release() {
  releases.push_back(Name);
}

constexpr char kShared[] = "OrvSharedCapability";
constexpr char kOwnOfArchive[] = "OrvArchiveOnlyCapability";
constexpr char kSharedName[] = "shared";
constexpr char kArchiveName[] = "archiveOnly";

// Every path sets up the shared class; Archive also one of its own, which
// it sets up after the shared one and releases before it.
struct StartingPath : OrvPathDouble {
  explicit StartingPath(std::string pathName) : name(std::move(pathName)) {}
  std::string getName() override { return name; }
  OrvErrorPtr initialize(const std::string &, const std::list<std::string> &, OrvRegisterName &registry) override {
    const OrvGuardSite site{"StartingPath::initialize", "src/test/StartingPath", 1};
    if (name == "Archive")
      return orvInitializeCapabilityClasses(registry,
                                            {{kShared, &setUp<kShared>}, {kOwnOfArchive, &setUp<kOwnOfArchive>}}, site);
    return orvInitializeCapabilityClasses(registry, {{kShared, &setUp<kShared>}}, site);
  }
  void registerPathCapabilities(OrvRegisterName &terminatedNames) override {
    if (name == "Archive")
      orvTerminateCapabilities(terminatedNames,
                               {{kArchiveName, &release<kArchiveName>}, {kSharedName, &release<kSharedName>}});
    else
      orvTerminateCapabilities(terminatedNames, {{kSharedName, &release<kSharedName>}});
  }
  std::string name;
};

const OrvInitImpl::PathFactoryTable kStarting = orv_path_testing::pathTableOf<StartingPath>();

class OrvPathLifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(install / "orvaneCacheDir");
    fs::create_directory(install / "dataPathItems");
    setUps.clear();
    releases.clear();
    failingClass.clear();
    OrvInitImpl::pathFactories = &kStarting;
  }
  void TearDown() override { OrvInitImpl::pathFactories = &OrvInitImpl::engineFactories; }

  std::unique_ptr<OrvInit> start() { return std::make_unique<OrvInit>(install.path().string().c_str()); }

  korvel::testing::TempDir install;
};

TEST_F(OrvPathLifecycleTest, PathsStartInByteOrderAndASharedClassIsSetUpOnce) {
  const auto engine = start();
  ASSERT_EQ(described(engine->getError()), "no error");
  EXPECT_EQ(std::vector<std::string>(engine->impl->pathNames.begin(), engine->impl->pathNames.end()),
            (std::vector<std::string>{"Archive", "CN-Enhanced", "CN-Fastray", "CN-Optical", "CN-Premium", "CP-Balance",
                                      "CP-Fastray", "CP-Restore", "DC-Balance", "DC-Enhanced", "DC-Fastray",
                                      "DC-Premium", "jpegDeblock"}));
  // Archive comes first in byte order: it sets up both classes; the other
  // twelve find the shared one registered.
  EXPECT_EQ(setUps, (std::vector<std::string>{kShared, kOwnOfArchive}));
  EXPECT_EQ(std::vector<std::string>(engine->impl->capabilityNames.begin(), engine->impl->capabilityNames.end()),
            (std::vector<std::string>{kShared, kOwnOfArchive}));
}

TEST_F(OrvPathLifecycleTest, TheEndReleasesEachCapabilityOnceInPathOrder) {
  const auto engine = start();
  ASSERT_EQ(described(engine->getError()), "no error");
  engine->terminate();
  EXPECT_EQ(releases, (std::vector<std::string>{kArchiveName, kSharedName}));
  // A second end builds a fresh register: everything is released again.
  engine->terminate();
  EXPECT_EQ(releases, (std::vector<std::string>{kArchiveName, kSharedName, kArchiveName, kSharedName}));
}

TEST_F(OrvPathLifecycleTest, ANewStartSetsTheClassesUpAgain) {
  start()->terminate();
  setUps.clear();
  const auto again = start();
  ASSERT_EQ(described(again->getError()), "no error");
  EXPECT_EQ(setUps, (std::vector<std::string>{kShared, kOwnOfArchive}));
}

TEST_F(OrvPathLifecycleTest, AFailingSetUpStopsTheStartWithTheClassesBeforeItKept) {
  failingClass = kOwnOfArchive;
  const auto engine = start();
  const OrvErrorPtr status = engine->getError();
  ASSERT_FALSE(status == orvNoError);
  EXPECT_EQ(status->getCode(), 5u);
  EXPECT_NE(described(status).find("Function: StartingPath::initialize: {"), std::string::npos);
  // The shared class stays registered; the failing one is not recorded and
  // no later path was initialised.
  EXPECT_EQ(setUps, (std::vector<std::string>{kShared, kOwnOfArchive}));
  EXPECT_EQ(std::vector<std::string>(engine->impl->capabilityNames.begin(), engine->impl->capabilityNames.end()),
            std::vector<std::string>{kShared});
  EXPECT_TRUE(engine->impl->pathNames.empty());
}

TEST_F(OrvPathLifecycleTest, AConfiguredPathNotRegisteredIsSkippedAtTheEnd) {
  const auto engine = start();
  ASSERT_EQ(described(engine->getError()), "no error");
  engine->impl->pathNames.push_front("NoSuchPath");
  engine->terminate();
  EXPECT_EQ(releases, (std::vector<std::string>{kArchiveName, kSharedName}));
}

}  // namespace orv_path_lifecycle_test
