// Engine start-up and end over fake processing paths: which paths are
// initialised, capabilities initialised once, one engine at a time, and
// what a failed start leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <list>
#include <memory>
#include <new>
#include <regex>
#include <string>
#include <vector>

#include "DroskPlatform.h"
#include "OrvCache.h"
#include "OrvPathDouble.h"
#include "OrvInit.h"
#include "OrvProcessingPathMgr.h"
#include "OrvRegisterCapabilityName.h"
#include "OrvRegisterTerminatedCapabilityName.h"
#include "failing_allocations.h"
#include "orvEngineState.h"
#include "orvNoError.h"
#include "temp_dir.h"

namespace orv_init_test {

namespace fs = std::filesystem;

// Each name sits at the index that its class has in `OrvInitImpl::engineFactories`, because
// `fakeTable` pairs the two by position: index 0 joins "Archive" to OrvArchivePath, index 5
// "CN-Enhanced" to OrvCnEnhancedPath. Reordering one list without the other gives fakes the wrong
// names. A missing name would leave a null pointer here, which `FakePath` can't turn into a
// string.
const char *const kPathNames[OrvInitImpl::kPathCount] = {
    "Archive",    "DC-Balance", "DC-Enhanced", "DC-Fastray", "DC-Premium", "CN-Enhanced", "CN-Fastray",
    "CN-Optical", "CN-Premium", "CP-Balance",  "CP-Fastray", "CP-Restore", "jpegDeblock"};

// "<path>" or "<path>:<excluded>,..." per initialisation, in order.
std::vector<std::string> initialised;
// The path whose initialisation fails; empty for none.
std::string failingPath;

// Each path uses one capability of its own and one that all share.
struct FakePath : OrvPathDouble {
  explicit FakePath(std::string pathName) : name(std::move(pathName)) {}
  std::string getName() override { return name; }
  OrvErrorPtr initialize(const std::string &, const std::list<std::string> &excludedNames,
                         OrvRegisterName &registrar) override {
    // The record equals the bare name just until the first exclusion is added, and that picks the
    // separator. With exclusions dust and area, "DC-Fastray" grows to "DC-Fastray:dust" and then
    // to "DC-Fastray:dust,area".
    std::string record = name;
    for (const std::string &excluded : excludedNames) record += (record == name ? ":" : ",") + excluded;
    // Recorded before the failure check, so a path that refuses still shows up as the last
    // attempt.
    initialised.push_back(record);
    if (name == failingPath) return OrvError::create(1, "FakePath::initialize", "refused", "src/test/FakePath", 1);
    // The shared name comes first, so the first path to start registers it and later paths find it
    // there and add just their own.
    for (const std::string &capability : {std::string("OrvSharedCapability"), "Orv" + name + "Capability"})
      if (!registrar.isRegistered(capability)) registrar.registerName(capability);
    return orvNoError;
  }
  std::string name;
};

template <std::size_t N>
OrvProcessingPath *makeFake() {
  // The index is a template argument, so each fake gets a factory function that needs no
  // parameter, as the table's entries require. The caller receives a newly allocated path.
  return new FakePath(kPathNames[N]);
}

template <std::size_t... N>
OrvInitImpl::PathFactoryTable fakeTable(std::index_sequence<N...>) {
  // Expands to one entry for each index, keeping the engine's own class names and replacing just
  // the function that builds the path.
  return {{{OrvInitImpl::engineFactories[N].className, &makeFake<N>}...}};
}

const OrvInitImpl::PathFactoryTable kFakes = fakeTable(std::make_index_sequence<OrvInitImpl::kPathCount>());

// Drops the first line of the error text, which holds the source file and line number, so
// expectations don't change when engine code moves. Without a line end, `find` returns npos, npos
// + 1 wraps to 0, and the whole text comes back.
std::string failure(const OrvErrorPtr &error) {
  if (error == orvNoError) return "no error";
  const std::string text = error->what();
  return text.substr(text.find('\n') + 1);
}

std::vector<std::string> listed(const std::list<std::string> &names) { return {names.begin(), names.end()}; }

// An install tree with its cache folder and parameter root, and the fake
// paths in place of the engine's own.
class OrvInitTest : public ::testing::Test {
 protected:
  // The two folders are what a start needs; without the cache folder it fails. The record and the
  // failing path are globals that outlive a test, so they are emptied here. The fakes must be in
  // place before `start()` is called.
  void SetUp() override {
    fs::create_directory(install / "orvaneCacheDir");
    fs::create_directory(install / "dataPathItems");
    initialised.clear();
    failingPath.clear();
    OrvInitImpl::pathFactories = &kFakes;
  }
  // The table pointer is static and would otherwise carry the fakes, or a table local to one test,
  // into later tests.
  void TearDown() override { OrvInitImpl::pathFactories = &OrvInitImpl::engineFactories; }

  // Must come before `start()`, since the file is read while the engine is constructed. A test
  // that doesn't call this runs with no configuration file.
  void configure(const std::string &text) { install.write("dataPathItems/pathConfiguration.dpi", text); }
  // Returns an engine even when the start failed; the outcome is in `getError()`, which callers
  // check first.
  std::unique_ptr<OrvInit> start() { return std::make_unique<OrvInit>(install.path().string().c_str()); }

  // A fresh folder for each test. As a fixture member it outlives the engines held in a test's
  // body, so they end while their install tree still exists.
  korvel::testing::TempDir install;
};

TEST_F(OrvInitTest, WithoutAConfigurationEveryPathStartsInByteOrder) {
  {
    // The inner block ends the engine before the two null checks at the bottom of the test.
    const auto engine = start();
    ASSERT_EQ(failure(engine->getError()), "no error");
    // Byte order puts capitals before small letters, so "jpegDeblock" comes last. It also differs
    // from the order of the factory table, where the DC paths precede the CN ones.
    const std::vector<std::string> sorted = {"Archive",    "CN-Enhanced", "CN-Fastray", "CN-Optical", "CN-Premium",
                                             "CP-Balance", "CP-Fastray",  "CP-Restore", "DC-Balance", "DC-Enhanced",
                                             "DC-Fastray", "DC-Premium",  "jpegDeblock"};
    EXPECT_EQ(listed(engine->impl->pathNames), sorted);
    EXPECT_EQ(initialised, sorted);
    // The shared capability is initialised once, by the first path.
    ASSERT_EQ(engine->impl->capabilityNames.size(), 14u);
    // Thirteen paths add one name each and the shared name makes 14. It leads the list because
    // Archive, the first path, registers it before its own.
    EXPECT_EQ(engine->impl->capabilityNames.front(), "OrvSharedCapability");
    EXPECT_EQ(OrvInit::installPath(), install.path().string());
    // The engine joins folders with backslashes on every host, so these are compared as strings
    // and not as file system paths.
    EXPECT_EQ(orvParameterFolder("ane"), install.path().string() + "\\dataPathItems\\ane\\");
    ASSERT_NE(orvEngineCache, nullptr);
    EXPECT_EQ(orvEngineCache->cacheDir, install.path().string() + "\\orvaneCacheDir");
    EXPECT_EQ(orvEngineCache->maxSize, 20971520u);
    ASSERT_NE(orvPathMgr, nullptr);
    std::list<std::string> registered;
    ASSERT_TRUE(orvPathMgr->getRegisteredPathNames(registered) == orvNoError);
    EXPECT_EQ(listed(registered), sorted);
  }
  EXPECT_EQ(orvEngineCache, nullptr);
  EXPECT_EQ(orvPathMgr, nullptr);
}

// Chosen paths start in the file's order, not in byte order, and a name that matches no path, such
// as Nowhere, is passed over without an error.
TEST_F(OrvInitTest, TheConfigurationChoosesThePathsAndTheirExclusions) {
  const struct {
    const char *text;
    std::vector<std::string> pathNames;
    std::vector<std::string> initialised;
  } cases[] = {
      {"PATH_NAME = CN-Fastray\n", {"CN-Fastray"}, {"CN-Fastray"}},
      {"PATH_NAME = Nowhere\r\nPATH_NAME = DC-Fastray EXCLUDES [ dust, area ]\r\nPATH_NAME = Archive\r\n",
       {"DC-Fastray", "Archive"},
       {"DC-Fastray:dust,area", "Archive"}},
      {"# nothing configured\n", {}, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    // The record grows with every start, so without this the second case would still hold the
    // first one's "CN-Fastray".
    initialised.clear();
    configure(c.text);
    // Ends with the loop's body, which frees the place for the next case's engine.
    const auto engine = start();
    ASSERT_EQ(failure(engine->getError()), "no error");
    if (c.pathNames.empty()) {
      EXPECT_EQ(engine->impl->pathNames.size(), OrvInitImpl::kPathCount);  // an empty list means all
    } else {
      EXPECT_EQ(listed(engine->impl->pathNames), c.pathNames);
      EXPECT_EQ(initialised, c.initialised);
    }
  }
}

TEST_F(OrvInitTest, OneEngineAtATime) {
  auto first = start();
  ASSERT_EQ(failure(first->getError()), "no error");
  // Kept to show that neither the refused engine's construction nor its end replaces the first
  // engine's cache.
  OrvCache *const cache = orvEngineCache;
  {
    const auto second = start();
    EXPECT_EQ(second->getError()->getCode(), 3u);
    EXPECT_EQ(failure(second->getError()),
              "Function: OrvInit::OrvInit: Multiple attempts to construct an OrvInit object.");
    // A refused engine gets no implementation object, unlike one whose start failed on a missing
    // cache folder or a refusing path.
    EXPECT_EQ(second->impl, nullptr);
  }
  EXPECT_EQ(orvEngineCache, cache);  // the first engine is untouched
  EXPECT_EQ(first->impl->pathNames.size(), OrvInitImpl::kPathCount);
  // Ending the first engine is what lets the next start succeed.
  first.reset();
  const auto again = start();
  EXPECT_EQ(failure(again->getError()), "no error");
}

TEST_F(OrvInitTest, AFailedEngineBlocksAnotherStartUntilItIsDeleted) {
  fs::remove(install / "orvaneCacheDir");
  auto failed = start();
  EXPECT_EQ(failure(failed->getError()), "Function: OrvCache:OrvCache: Can't write to cache directory '" +
                                             install.path().string() + "\\orvaneCacheDir'");
  EXPECT_NE(orvEngineCache, nullptr);  // stays until the failed engine is deleted
  // The cache error ends the start before any path is initialised.
  EXPECT_TRUE(initialised.empty());
  // With the folder back, the next refusal can come just from the failed engine still being there,
  // not from the cache.
  fs::create_directory(install / "orvaneCacheDir");
  {
    const auto refused = start();
    EXPECT_EQ(failure(refused->getError()),
              "Function: OrvInit::OrvInit: Multiple attempts to construct an OrvInit object.");
  }
  // The refused engine has ended by now and has left the failed engine's cache alone.
  EXPECT_NE(orvEngineCache, nullptr);
  failed.reset();
  EXPECT_EQ(orvEngineCache, nullptr);
  const auto started = start();
  EXPECT_EQ(failure(started->getError()), "no error");
}

// Paths start in byte order here, so three succeed before CN-Optical. The failing path is in the
// record of attempts but not in the engine's list of names.
TEST_F(OrvInitTest, TheFirstFailingPathEndsTheStartKeepingThoseBefore) {
  failingPath = "CN-Optical";
  const auto engine = start();
  EXPECT_EQ(failure(engine->getError()), "Function: FakePath::initialize: refused");
  EXPECT_EQ(listed(engine->impl->pathNames), (std::vector<std::string>{"Archive", "CN-Enhanced", "CN-Fastray"}));
  EXPECT_EQ(initialised.back(), "CN-Optical");
}

// The first line is a valid entry, yet Archive is not started: the whole file is parsed before any
// path is initialised.
TEST_F(OrvInitTest, AConfigurationSyntaxErrorIsTheStatus) {
  configure("PATH_NAME = Archive\nPATH_NAME CN-Fastray = x\n");
  const auto engine = start();
  EXPECT_EQ(failure(engine->getError()),
            "Function: OrvInitImpl::parsePathConfigurationFile: Error parsing pathConfig: Expected = at line 2");
  EXPECT_TRUE(initialised.empty());
}

TEST_F(OrvInitTest, AnExceptionWhileBuildingThePathsLeavesNothingInstalled) {
  OrvInitImpl::PathFactoryTable throwing = kFakes;
  // Entry 5 is the CN-Enhanced factory. The change is made to a local copy, so `kFakes` stays
  // usable for the second start.
  throwing[5].make = []() -> OrvProcessingPath * { throw std::bad_alloc(); };
  OrvInitImpl::pathFactories = &throwing;
  {
    const auto engine = start();
    EXPECT_EQ(failure(engine->getError()), "Function: OrvInit::OrvInit: Caught exception.");
    // Checked while the engine still exists, so the cleaning up was done by the constructor that
    // caught the exception and not by the destructor.
    EXPECT_EQ(engine->impl, nullptr);
    EXPECT_EQ(orvEngineCache, nullptr);
    EXPECT_EQ(orvPathMgr, nullptr);
  }
  OrvInitImpl::pathFactories = &kFakes;
  const auto engine = start();
  EXPECT_EQ(failure(engine->getError()), "no error");
}

TEST_F(OrvInitTest, NoMemoryForTheCacheIsTheStatusWithTheEnginesContext) {
  // Picks the allocation to fail by its size, that of the cache object. The setting doesn't last:
  // the final start succeeds although this test never resets it.
  korvel::testing::failingAllocationSize = sizeof(OrvCache);
  auto failed = start();
  ASSERT_FALSE(failed->getError() == orvNoError);
  EXPECT_EQ(failed->getError()->getCode(), 202u);
  const std::string text = failed->getError()->what();
  // The caught error is wrapped in braces inside a second one with the same function name. Line
  // numbers are matched as digits and the 24 characters after the inner one by length alone, since
  // both can vary.
  EXPECT_TRUE(std::regex_match(text, std::regex(R"(src/libStub\.orvane/OrvInitImpl Line \d+\n)"
                                                R"(Function: OrvInitImpl::OrvInitImpl: \{DroskError - OrvError:202, )"
                                                R"(src/libStub\.orvane/OrvInitImpl line \d+  .{24}\n)"
                                                R"(Function: OrvInitImpl::OrvInitImpl: Caught bad_alloc\.\})")))
      << text;
  EXPECT_EQ(orvEngineCache, nullptr);
  // Another start is blocked although the cache pointer is null, so that pointer is not what marks
  // an engine as present.
  EXPECT_EQ(failure(start()->getError()),
            "Function: OrvInit::OrvInit: Multiple attempts to construct an OrvInit object.");
  failed.reset();
  EXPECT_EQ(failure(start()->getError()), "no error");
}

TEST_F(OrvInitTest, RegistrarsKeepOneCopyOfANameInTheirOwnList) {
  const auto engine = start();
  ASSERT_EQ(failure(engine->getError()), "no error");
  OrvInitImpl &impl = *engine->impl;
  // Removes the 14 names the start registered, so the comparisons below see just what the two
  // registrars add.
  impl.capabilityNames.clear();
  OrvRegisterCapabilityName capabilities(&impl);
  OrvRegisterTerminatedCapabilityName terminated(&impl);
  EXPECT_TRUE(capabilities.registerName("OrvAreaCapability") == orvNoError);
  EXPECT_TRUE(capabilities.registerName("OrvAreaCapability") == orvNoError);
  EXPECT_TRUE(terminated.registerName("area") == orvNoError);
  EXPECT_EQ(listed(impl.capabilityNames), std::vector<std::string>{"OrvAreaCapability"});
  EXPECT_EQ(listed(impl.terminatedCapabilityNames), std::vector<std::string>{"area"});
  EXPECT_TRUE(capabilities.isRegistered("OrvAreaCapability"));
  // Names are compared with regard to case.
  EXPECT_FALSE(capabilities.isRegistered("orvareacapability"));
  EXPECT_FALSE(terminated.isRegistered("OrvAreaCapability"));
  EXPECT_TRUE(capabilities.unregister("OrvAreaCapability") == orvNoError);
  // Removing a name that is no longer there succeeds as well.
  EXPECT_TRUE(capabilities.unregister("OrvAreaCapability") == orvNoError);
  EXPECT_TRUE(impl.capabilityNames.empty());
}

TEST_F(OrvInitTest, EightThreadsRegisteringOneNameLeaveOneCopy) {
  const auto engine = start();
  ASSERT_EQ(failure(engine->getError()), "no error");
  engine->impl->capabilityNames.clear();
  // One registrar serves all eight threads, so 800 calls compete to add the same name. A check and
  // an insertion that were not one step could leave several copies.
  OrvRegisterCapabilityName registrar(engine->impl);
  std::vector<std::unique_ptr<drosk_platform::Thread>> threads;
  for (int i = 0; i < 8; ++i) {
    threads.push_back(std::make_unique<drosk_platform::Thread>());
    ASSERT_TRUE(threads.back()->start(
        [](void *argument) -> std::uint32_t {
          // The cast must name the exact type whose address is passed to `start` below, because
          // the void pointer carries no type.
          auto &r = *static_cast<OrvRegisterCapabilityName *>(argument);
          for (int k = 0; k < 100; ++k) r.registerName("OrvSbaCapability");
          return 0;
        },
        &registrar));
  }
  // All threads must finish before the list is read and before the registrar they point to goes
  // out of scope.
  for (auto &thread : threads) thread->join();
  EXPECT_EQ(listed(engine->impl->capabilityNames), std::vector<std::string>{"OrvSbaCapability"});
}

// Uses no fixture, so the engine's own table is in place; no fakes are involved.
TEST(OrvInit, TheParameterFolderFollowsTheInstallFolder) {
  // No such folder on the host: the start fails, but the folder is recorded.
  const OrvInit engine("D:\\engine");
  EXPECT_EQ(engine.getError()->getCode(), 301u);
  EXPECT_EQ(orvParameterFolder("ane"), "D:\\engine\\dataPathItems\\ane\\");
  EXPECT_EQ(orvParameterFolder(std::string("pnr")), "D:\\engine\\dataPathItems\\pnr\\");
  // A null name counts as an empty one, which leaves the two separators side by side.
  EXPECT_EQ(orvParameterFolder(nullptr), "D:\\engine\\dataPathItems\\\\");
}

// Guards the order that `kPathNames` relies on when it matches names to classes by index.
TEST(OrvInit, TheEnginesPathsInTheirBuildingOrder) {
  std::vector<std::string> classes;
  for (const auto &factory : OrvInitImpl::engineFactories) classes.push_back(factory.className);
  EXPECT_EQ(classes, (std::vector<std::string>{"OrvArchivePath", "OrvDcBalancePath", "OrvDcEnhancedPath",
                                               "OrvDcFastrayPath", "OrvDcPremiumPath", "OrvCnEnhancedPath",
                                               "OrvCnFastrayPath", "OrvCnOpticalPath", "OrvCnPremiumPath",
                                               "OrvCpBalancePath", "OrvCpFastrayPath", "OrvCpRestorePath",
                                               "OrvJpegDeblockPath"}));
}

}  // namespace orv_init_test
