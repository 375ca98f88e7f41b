// The facade pattern: the file-name rules, the plain folder scan, acquire
// and the installed flag.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "OrvCache.h"
#include "OrvCapabilityStorage.h"
#include "OrvInitializedFlag.h"
#include "OrvInstallFolderFixture.h"
#include "OrvSceneCapability.h"
#include "orvAcquireCapability.h"
#include "orvEngineState.h"
#include "orvInstallPlainFolder.h"
#include "orvNoError.h"
#include "orvParameterFileName.h"
#include "OrvTextDpi.h"
#include "temp_dir.h"

namespace orv_facade_pattern_test {

namespace fs = std::filesystem;

// Drops the text up to and including the first line feed, which leaves the "Function: ..." part
// that the tests compare. A null pointer is allowed. With no line feed, find gives npos, npos + 1
// wraps to 0 and the whole text comes back, as for "no error".
std::string messageOf(const OrvErrorPtr &error) {
  const std::string description = error ? error->getMessage() : "no error";
  return description.substr(description.find('\n') + 1);
}

// A null key in a case means that the scan must refuse the name.
TEST(OrvParameterFileName, ThePlainScanRule) {
  struct Case {
    const char *name;
    const char *key;
  };
  // The key runs from the capability's name up to the extension, so "x-orvane-jpegDeblock.dpi"
  // gives "jpegDeblock": text before "orvane-" is allowed and dropped. A second dot refuses the
  // name, whether it lies inside the key or comes from a further extension such as ".bak".
  const Case cases[] = {
      {"orvane-jpegDeblock-default.dpi", "jpegDeblock-default"},
      {"x-orvane-jpegDeblock.dpi", "jpegDeblock"},
      {"jpegDeblock-default.dpi", nullptr},
      {"orvane-jpegDeblock-default.dpi.bak", nullptr},
      {"orvane-jpegDeblock-a.b.dpi", nullptr},
      {"orvane-jpegDeblock-default.dpidpi", nullptr},
      {"orvane-jpegDeblock-default", nullptr},
      {"orvanejpegDeblock.dpi", nullptr},
      {"orvane-other.dpi", nullptr},
      {"readme.txt", nullptr},
      {".", nullptr},
      {"..", nullptr},
  };
  for (const Case &c : cases) {
    // The preset text shows that a refused name leaves the caller's key as it was.
    std::string key = "unchanged";
    EXPECT_EQ(orvPlainScanKey(c.name, "jpegDeblock", key), c.key != nullptr) << c.name;
    EXPECT_EQ(key, c.key != nullptr ? c.key : "unchanged") << c.name;
  }
}

// Unlike the plain scan, this rule wants the prefix at the very start, so
// "old-sra-params-metric-default.dpi" is refused. The bare prefix with its extension is enough,
// and again a further dot refuses the name.
TEST(OrvParameterFileName, ThePrefixRule) {
  struct Case {
    const char *name;
    bool taken;
  };
  const Case cases[] = {
      {"sra-params-metric-default.dpi", true}, {"sra-params.dpi", true},
      {"sra-params-metric-default.dpi.bak", false}, {"sra-params-metric.default.dpi", false},
      {"sra-params-metric-default.dpix", false}, {"old-sra-params-metric-default.dpi", false},
      {"sra-params", false},
  };
  for (const Case &c : cases) EXPECT_EQ(orvHasPrefixAndExtension(c.name, "sra-params", "dpi"), c.taken) << c.name;
}

// The first text is the function name in the scan's errors and the last is the message for an
// empty install folder. WhatTheScanNeeds expects both letter for letter, so change them together.
const OrvPlainFolderSite kSite{"OrvTestCapabilty::initialize", "src\\libTest.orvane\\OrvTestCapability",
                               "Can't find install directory."};

class OrvFacadePatternTest : public orv_testing::OrvInstallFolderFixture {
 protected:
  // The folder is "deblock" while the files carry "jpegDeblock", so a scan that mixed up the two
  // names would find nothing.
  OrvFacadePatternTest() : OrvInstallFolderFixture("deblock") {}
  OrvErrorPtr install() { return orvInstallPlainFolder<TextDpi>("deblock", "jpegDeblock", kSite); }
};

TEST_F(OrvFacadePatternTest, TheScanInstallsWhatTheRuleTakes) {
  // An empty parameter folder is a success, not an error.
  EXPECT_TRUE(install() == orvNoError);
  write("orvane-jpegDeblock-default.dpi", "one");
  // The text "bad" makes the reader fail, as the next test shows. A successful scan therefore
  // means that the names refused by the rule were not read at all.
  write("readme.txt", "bad");
  write("jpegDeblock-other.dpi", "bad");
  write("orvane-jpegDeblock-other.dpi.bak", "bad");
  ASSERT_TRUE(install() == orvNoError);
  EXPECT_TRUE(cached("jpegDeblock-default"));
  EXPECT_FALSE(cached("jpegDeblock-other"));
  // A second scan replaces the image under the same key.
  write("orvane-jpegDeblock-default.dpi", "two");
  ASSERT_TRUE(install() == orvNoError);
  TextDpi back;
  ASSERT_TRUE(cache->getByKey("jpegDeblock-default", back) == orvNoError);
}

// The scan goes by name, so a is installed, b fails and c is not reached. Nothing is rolled back:
// a stays in the cache after the error. The order has to come from the scan itself, since a
// directory iterator promises none.
TEST_F(OrvFacadePatternTest, AnUnreadableFileStopsTheScanInNameOrder) {
  write("orvane-jpegDeblock-a.dpi", "one");
  write("orvane-jpegDeblock-b.dpi", "bad");
  write("orvane-jpegDeblock-c.dpi", "three");
  const OrvErrorPtr error = install();
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 301u);
  EXPECT_NE(messageOf(error).find("orvane-jpegDeblock-b.dpi'."), std::string::npos);
  EXPECT_TRUE(cached("jpegDeblock-a"));
  EXPECT_FALSE(cached("jpegDeblock-c"));
}

// Each case takes away one precondition and leaves the others in place, so the message tells which
// check answered. All three share code 8.
TEST_F(OrvFacadePatternTest, WhatTheScanNeeds) {
  struct Case {
    const char *what;
    std::string install;
    bool withCache;
    const char *message;
  };
  const std::string installed = orvInstallFolder();
  const Case cases[] = {
      {"no install folder", "", true, "Can't find install directory."},
      {"no cache", installed, false, "Orvane cache does not exist."},
      {"no folder", (dir / "elsewhere").string(), true, "Can't open install directory!"},
  };
  for (const Case &c : cases) {
    orvInstallFolder() = c.install;
    orvEngineCache = c.withCache ? cache : nullptr;
    const OrvErrorPtr error = install();
    ASSERT_FALSE(error == orvNoError) << c.what;
    EXPECT_EQ(error->getCode(), 8u) << c.what;
    EXPECT_EQ(messageOf(error), std::string("Function: OrvTestCapabilty::initialize: ") + c.message) << c.what;
  }
  // Both globals were changed by the loop and go back to the fixture's values before it tears
  // down.
  orvInstallFolder() = installed;
  orvEngineCache = cache;
}

TEST(OrvInitializedFlag, OnlyASuccessSetsIt) {
  // These are static so that the lambda can use them without a capture.
  static int runs = 0;
  static bool fails = true;
  static OrvInitializedFlag flag;
  runs = 0;
  const auto initialize = []() -> OrvErrorPtr {
    ++runs;
    return fails ? OrvError::create(8, "f", "failed", "test", 1) : orvNoError;
  };
  EXPECT_FALSE(flag.ensure(initialize) == orvNoError);
  EXPECT_FALSE(flag.isSet());
  fails = false;
  EXPECT_TRUE(flag.ensure(initialize) == orvNoError);
  EXPECT_TRUE(flag.isSet());
  EXPECT_TRUE(flag.ensure(initialize) == orvNoError);
  // The failed first call and the successful second one ran the initializer. The third found the
  // flag set and skipped it.
  EXPECT_EQ(runs, 2);
  // An explicit initialize scans again.
  EXPECT_TRUE(flag.run(initialize) == orvNoError);
  EXPECT_EQ(runs, 3);
}

// A thread that loses the race must not return from ensure before the winner has finished, or it
// would see the flag still unset and count as a failure.
TEST(OrvInitializedFlag, FirstUsersOnManyThreadsInstallOnce) {
  static std::atomic<int> runs{0};
  static OrvInitializedFlag flag;
  const auto initialize = []() -> OrvErrorPtr {
    ++runs;
    return orvNoError;
  };
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      if (flag.ensure(initialize) != orvNoError || !flag.isSet()) ++failures;
    });
  for (std::thread &thread : threads) thread.join();
  EXPECT_EQ(runs.load(), 1);
  EXPECT_EQ(failures.load(), 0);
}

TEST(OrvInitializedFlag, ACleanedFlagInstallsAgainOnTheNextUse) {
  static int runs = 0;
  static OrvInitializedFlag flag;
  const auto initialize = []() -> OrvErrorPtr {
    ++runs;
    return orvNoError;
  };
  ASSERT_TRUE(flag.ensure(initialize) == orvNoError);
  // Clearing puts the flag back to its first state, so the next ensure runs the initializer a
  // second time.
  flag.clear();
  EXPECT_FALSE(flag.isSet());
  EXPECT_TRUE(flag.ensure(initialize) == orvNoError);
  EXPECT_TRUE(flag.isSet());
  EXPECT_EQ(runs, 2);
}

// A facade of the pattern: its construction fails on demand.
struct Facade : OrvSceneCapability {
  // A constructor cannot return an error, so it leaves one in the object's status.
  // orvAcquireCapability has to look there before it registers the new object.
  explicit Facade(bool fails) {
    if (fails) setStatus(OrvError::create(301, "Facade::Facade", "Can't open 'x'.", "test", 1));
  }
  std::ostream &print(std::ostream &stream) override { return stream; }
  bool getCapabilityFlag() override { return false; }
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &) override { return orvNoError; }
};

// A class derived from Facade, for the check that a registered subclass is accepted.
struct Other : Facade {
  Other() : Facade(false) {}
};

// The first text names the function in acquire's errors. The last names the class in "Failed in
// 'new Facade'" and in the wrong-type message.
const OrvAcquireSite kAcquire{"Facade::acquire", "test", "Facade"};

TEST(OrvAcquireCapability, FindsMakesAndRefuses) {
  OrvCapabilityStorage storage;
  int made = 0;
  const auto make = [&] {
    ++made;
    return new Facade(false);
  };
  DroskSmartPtr<Facade> first, again, second;
  ASSERT_TRUE(orvAcquireCapability(&storage, "a", first, kAcquire, make) == orvNoError);
  ASSERT_TRUE(orvAcquireCapability(&storage, "a", again, kAcquire, make) == orvNoError);
  ASSERT_TRUE(orvAcquireCapability(&storage, "b", second, kAcquire, make) == orvNoError);
  EXPECT_EQ(first.get(), again.get());
  EXPECT_NE(first.get(), second.get());
  // Three acquires call the factory twice, because the second request for "a" finds the registered
  // object.
  EXPECT_EQ(made, 2);

  struct Case {
    const char *what;
    std::function<Facade *()> make;
    std::uint32_t code;
    const char *message;
  };
  ASSERT_TRUE(storage.registerCapability("taken", OrvCapabilityPtr(new Other())) == orvNoError);
  // A sibling of Facade: it shares the base class, so the storage takes it, but it is no Facade.
  struct Plain : OrvSceneCapability {
    std::ostream &print(std::ostream &stream) override { return stream; }
    bool getCapabilityFlag() override { return false; }
    OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &) override { return orvNoError; }
  };
  ASSERT_TRUE(storage.registerCapability("plain", OrvCapabilityPtr(new Plain())) == orvNoError);
  // The failing constructor's error comes through under its own function name and code, while a
  // null result and an exception are reported as Facade::acquire. Throwing an int shows that the
  // exception need not derive from std::exception.
  const Case cases[] = {
      {"failing construction", [] { return new Facade(true); }, 301, "Function: Facade::Facade: Can't open 'x'."},
      {"no memory", []() -> Facade * { return nullptr; }, 202, "Function: Facade::acquire: Failed in 'new Facade'."},
      {"throws", []() -> Facade * { throw 1; }, 1, "Function: Facade::acquire: Caught exception."},
  };
  for (const Case &c : cases) {
    // The pointer starts out filled, so finding it empty afterwards proves that a failed acquire
    // clears it.
    DroskSmartPtr<Facade> out(new Facade(false));
    const OrvErrorPtr error = orvAcquireCapability(&storage, c.what, out, kAcquire, c.make);
    ASSERT_FALSE(error == orvNoError) << c.what;
    EXPECT_EQ(error->getCode(), c.code) << c.what;
    EXPECT_EQ(messageOf(error), c.message) << c.what;
    EXPECT_FALSE(out) << c.what;
    OrvCapabilityPtr registered;
    // Looking up an unknown key succeeds and gives a null pointer. That is how the test sees that
    // a failed acquire registered nothing, so a later call can try again.
    ASSERT_TRUE(storage.findCapability(c.what, registered) == orvNoError);
    EXPECT_FALSE(registered) << c.what;
  }
  // A subclass is the facade's class; another capability is not.
  DroskSmartPtr<Facade> subclass;
  EXPECT_TRUE(orvAcquireCapability(&storage, "taken", subclass, kAcquire, make) == orvNoError);
  DroskSmartPtr<Facade> refused;
  const OrvErrorPtr error = orvAcquireCapability(&storage, "plain", refused, kAcquire, make);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 102u);
  EXPECT_EQ(messageOf(error),
            "Function: Facade::acquire: Key 'plain' is already registered for capability that is not of type Facade");
  EXPECT_FALSE(refused);
  OrvCapabilityStorage *none = nullptr;
  EXPECT_EQ(orvAcquireCapability(none, "a", refused, kAcquire, make)->getCode(), 105u);
}

}  // namespace orv_facade_pattern_test
