// The facade forms: the constructor's three ways of catching, the strict
// acquire, the prefix scan, the mapped folder and the two dumps.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "OrvCache.h"
#include "OrvCapabilityStorage.h"
#include "OrvInstallFolderFixture.h"
#include "OrvSceneCapability.h"
#include "OrvTextDpi.h"
#include "orvAcquireStrict.h"
#include "orvConstructFacade.h"
#include "orvEngineState.h"
#include "orvInstallMappedFolder.h"
#include "orvInstallPrefixScan.h"
#include "orvNoError.h"
#include "orvPrintFacade.h"
#include "orvPropagateError.h"
#include "temp_dir.h"

namespace orv_facade_forms_test {


// Drops the first line of the message. If there is no line break, npos + 1 wraps to 0 and the
// whole text stays. Errors nested in the message are kept, which the checks of added context rely
// on.
std::string messageLine(const OrvErrorPtr &error) {
  const std::string description = error ? error->getMessage() : "no error";
  return description.substr(description.find('\n') + 1);
}

// An implementation whose construction may fail.
struct Body : OrvObject {
  // Reports failure through its status and not by throwing, so a failing body is still a complete
  // object that its facade can hold.
  explicit Body(bool fails) {
    if (fails) setStatus(OrvError::create(105, "Body::Body", "Parameter #3 is invalid.", "test", 1));
  }
};

struct Facade : OrvSceneCapability {
  Facade() = default;
  // The strings in braces go into the error texts: the function's name in front, and the class
  // name in "Failed in 'new FacadeImpl'". What make throws has to end up in this object's status,
  // so the constructor itself completes.
  Facade(OrvFacadeCatch form, const std::function<Body *()> &make) {
    orvConstructFacade(*this, {"Facade::Facade", "test", "FacadeImpl"}, form, make);
  }
  std::ostream &print(std::ostream &stream) override { return stream; }
  bool getCapabilityFlag() override { return false; }
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &) override { return orvNoError; }
};

TEST(OrvConstructFacade, EachCatchFormGivesItsStatus) {
  // hasBody is separate from the code because a body that failed is still kept by its facade.
  struct Case {
    const char *what;
    OrvFacadeCatch form;
    std::function<Body *()> make;
    std::uint32_t code;  // 0: no error
    const char *message;
    bool hasBody;
  };
  // The return type must be written out. A lambda that only throws would otherwise return void and
  // could not become a function giving a Body pointer.
  const auto badAlloc = []() -> Body * { throw std::bad_alloc(); };
  const auto standard = []() -> Body * { throw std::runtime_error("broken"); };
  const auto other = []() -> Body * { throw 7; };
  const auto none = []() -> Body * { return nullptr; };
  // guarded tells three kinds apart: 202 for bad_alloc, 6 with the what() text for a standard
  // exception, and 1 for anything else. catchAll answers 1 to all that is thrown here, bad_alloc
  // included. badAllocThenCatchAll keeps 202 for bad_alloc and answers the runtime_error with 1. A
  // null result without an exception is 202 as well.
  const Case cases[] = {
      {"made", OrvFacadeCatch::guarded, [] { return new Body(false); }, 0, "", true},
      {"failing body", OrvFacadeCatch::catchAll, [] { return new Body(true); }, 105,
       "Function: Body::Body: Parameter #3 is invalid.", true},
      {"nothing made", OrvFacadeCatch::badAllocThenCatchAll, none, 202,
       "Function: Facade::Facade: Failed in 'new FacadeImpl'.", false},
      {"guarded bad_alloc", OrvFacadeCatch::guarded, badAlloc, 202, "Function: Facade::Facade: Caught bad_alloc.",
       false},
      {"guarded std", OrvFacadeCatch::guarded, standard, 6,
       "Function: Facade::Facade:  Caught std::exception: broken", false},
      {"guarded other", OrvFacadeCatch::guarded, other, 1, "Function: Facade::Facade:  Caught Unknown exception. ",
       false},
      {"catch-all bad_alloc", OrvFacadeCatch::catchAll, badAlloc, 1, "Function: Facade::Facade: Caught exception.",
       false},
      {"catch-all std", OrvFacadeCatch::catchAll, standard, 1, "Function: Facade::Facade: Caught exception.", false},
      {"allocation text", OrvFacadeCatch::badAllocThenCatchAll, badAlloc, 202,
       "Function: Facade::Facade: Failed in 'new FacadeImpl'. Caught bad_alloc.", false},
      {"then catch-all", OrvFacadeCatch::badAllocThenCatchAll, standard, 1,
       "Function: Facade::Facade: Caught exception.", false},
  };
  for (const Case &c : cases) {
    const DroskSmartPtr<Facade> facade(new Facade(c.form, c.make));
    const OrvErrorPtr status = facade->getError();
    // Checked before the status, so it covers the failing cases too: only "made" and "failing
    // body" end with an implementation.
    EXPECT_EQ(facade->impl != nullptr, c.hasBody) << c.what;
    if (c.code == 0) {
      EXPECT_TRUE(status == orvNoError) << c.what << ": " << messageLine(status);
      continue;
    }
    ASSERT_FALSE(status == orvNoError) << c.what;
    EXPECT_EQ(status->getCode(), c.code) << c.what;
    EXPECT_EQ(messageLine(status), c.message) << c.what;
  }
}

// The first string heads each error's text, and the third is the class named in "Failed in 'new
// Facade'".
const OrvAcquireSite kStrict{"Facade::acquire", "test", "Facade"};

// A capability storage whose lookup can be made to fail.
struct Storage : OrvCapabilityStorage {
  bool lookupFails = false;
  // With lookupFails set, the capability is left as the caller passed it, so whatever it holds
  // afterwards is the acquire's doing.
  OrvErrorPtr findCapability(const std::string &name, OrvCapabilityPtr &capability) {
    if (lookupFails) return OrvError::create(7, "Storage::find", "Error in Standard Template Library.", "test", 1);
    return OrvCapabilityStorage::findCapability(name, capability);
  }
};

// A thrown allocation failure while the facade is made, as each form of
// acquire answers it; nothing is registered.
TEST(OrvAcquireCapability, AThrownAllocationFailureAnswersAsTheFormSays) {
  struct Case {
    OrvAcquireForm form;
    std::uint32_t code;
    const char *message;
  };
  // The first field selects the guarded handlers, the second is the form's own text for a failed
  // new, and the third is a code for bad_alloc. With a third field of 202 or 1 that number becomes
  // the error's code, and the text is the same for both. The empty form has neither, so bad_alloc
  // gets the general answer, 1.
  const Case cases[] = {
      {{}, 1, "Caught exception."},
      {{true, nullptr}, 202, "Caught bad_alloc."},
      {{false, nullptr, 202}, 202, "Failed in 'new Facade'. Caught bad_alloc."},
      {{false, nullptr, 1}, 1, "Failed in 'new Facade'. Caught bad_alloc."},
  };
  for (const Case &c : cases) {
    Storage storage;
    DroskSmartPtr<Facade> capability;
    const OrvErrorPtr error = orvAcquireCapability(
        &storage, "ane", capability, kStrict, []() -> Facade * { throw std::bad_alloc(); }, c.form);
    ASSERT_FALSE(error == orvNoError) << c.message;
    EXPECT_EQ(error->getCode(), c.code) << c.message;
    const std::string shown = error->getMessage();
    const std::string tail = std::string("Function: Facade::acquire: ") + c.message;
    // Only the end of the message is compared. The size is tested first, because the subtraction
    // would wrap around for a message shorter than the tail.
    EXPECT_TRUE(shown.size() >= tail.size() && shown.compare(shown.size() - tail.size(), tail.size(), tail) == 0)
        << shown;
    EXPECT_FALSE(capability);
    OrvCapabilityPtr registered;
    // An unknown name is no error: the lookup succeeds and leaves the pointer null. Both are
    // checked, to tell "not registered" from a failed lookup.
    ASSERT_TRUE(storage.findCapability("ane", registered) == orvNoError);
    EXPECT_FALSE(registered);
  }
}

// Has the shape that wrapLookup expects and passes the function's name on as the added context.
OrvErrorPtr withFacadeContext(OrvErrorPtr error, const char *function) {
  return orvPropagateError(error, function, "test", 1);
}

// A failed lookup passes unchanged, or with the facade's context when the
// form asks for it; the capability out stays null.
TEST(OrvAcquireCapability, ALookupErrorPassesOrGetsTheContext) {
  for (const bool wrapped : {false, true}) {
    Storage storage;
    storage.lookupFails = true;
    OrvAcquireForm form;
    if (wrapped) form.wrapLookup = withFacadeContext;
    DroskSmartPtr<Facade> capability;
    const OrvErrorPtr error = orvAcquireCapability(
        &storage, "ane", capability, kStrict, [] { return new Facade(); }, form);
    ASSERT_FALSE(error == orvNoError);
    EXPECT_EQ(error->getCode(), 7u);
    const std::string shown = messageLine(error);
    const std::string inner = "Function: Storage::find: Error in Standard Template Library.";
    if (wrapped) {
      // Searching backwards from position 0 can only match at the very start, so this tests the
      // beginning of the text.
      EXPECT_EQ(shown.rfind("Function: Facade::acquire: {", 0), 0u) << shown;
      // The wrapped error stands in braces. The one character added to the length is the closing
      // brace.
      EXPECT_EQ(shown.substr(shown.size() - inner.size() - 1), inner + "}");
    } else {
      EXPECT_EQ(shown, inner);
    }
    EXPECT_FALSE(capability);
  }
}

// A caller whose lookup found nothing but that lost the race to register
// (another caller registered between its lookup and its registration) gets
// the capability registered first, not the one it made.
TEST(OrvAcquireCapability, ACallerThatLostTheRaceGetsTheFirstRegistered) {
  // Plays the race out in a single thread. The lookup always finds nothing, so the caller makes
  // its own facade. At registration the rival is entered first under the same name, and the
  // caller's attempt then meets a name already taken.
  struct RacedStorage : Storage {
    OrvCapabilityPtr first{new Facade()};
    OrvErrorPtr findCapability(const std::string &, OrvCapabilityPtr &capability) {
      capability = OrvCapabilityPtr();
      return orvNoError;
    }
    OrvErrorPtr registerOrFind(const std::string &name, OrvCapabilityPtr &capability) {
      // A copy, because registerOrFind may replace the pointer it is given, and first must stay as
      // it is for the final comparison.
      OrvCapabilityPtr winner = first;
      if (OrvErrorPtr error = OrvCapabilityStorage::registerOrFind(name, winner); error != orvNoError) return error;
      return OrvCapabilityStorage::registerOrFind(name, capability);
    }
  };
  RacedStorage storage;
  DroskSmartPtr<Facade> capability;
  ASSERT_TRUE(orvAcquireCapability(&storage, "ane", capability, kStrict, [] { return new Facade(); }) == orvNoError);
  // The pointer must have been exchanged for the rival. Two holders of different objects under one
  // name would otherwise be possible.
  EXPECT_EQ(capability.get(), storage.first.get());
}

// A facade that could not be allocated answers "Failed in 'new <Facade>'."
// or the facade's own text; nothing is registered.
TEST(OrvAcquireCapability, AFailedNewAnswersTheFormsText) {
  // The cast gives both elements of the list one type, without which the loop's list type could
  // not be deduced. A null text selects the built-in one, which ends in a full stop. The form's
  // own text is used as it is, here without the stop.
  for (const char *own : {static_cast<const char *>(nullptr), "Failed in 'new Facade'"}) {
    Storage storage;
    OrvAcquireForm form;
    form.newFailure = own;
    DroskSmartPtr<Facade> capability;
    const OrvErrorPtr error = orvAcquireCapability(
        &storage, "ane", capability, kStrict, []() -> Facade * { return nullptr; }, form);
    ASSERT_FALSE(error == orvNoError);
    EXPECT_EQ(error->getCode(), 202u);
    EXPECT_EQ(messageLine(error),
              std::string("Function: Facade::acquire: ") + (own != nullptr ? own : "Failed in 'new Facade'."));
    EXPECT_FALSE(capability);
    OrvCapabilityPtr registered;
    ASSERT_TRUE(storage.findCapability("ane", registered) == orvNoError);
    EXPECT_FALSE(registered);
  }
}

// The guarded form answers an exception with the engine's four handlers.
TEST(OrvAcquireCapability, TheGuardedFormNamesAStandardException) {
  Storage storage;
  OrvAcquireForm form;
  form.guarded = true;
  DroskSmartPtr<Facade> capability;
  const OrvErrorPtr error = orvAcquireCapability(
      &storage, "ane", capability, kStrict, []() -> Facade * { throw std::runtime_error("boom"); }, form);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 6u);
  // The two spaces before "Caught" belong to the text, as in the facade constructor's guarded
  // form.
  EXPECT_EQ(messageLine(error), "Function: Facade::acquire:  Caught std::exception: boom");
}

TEST(OrvAcquireStrict, TheSecondAcquireFindsTheFirstWithoutMaking) {
  Storage storage;
  // Counts the calls of make. Equal pointers alone would not show whether a second facade had been
  // made and dropped.
  int made = 0;
  const auto make = [&] {
    ++made;
    return new Facade();
  };
  DroskSmartPtr<Facade> first, again;
  ASSERT_TRUE(orvAcquireStrict(&storage, "ane", first, kStrict, true, make) == orvNoError);
  ASSERT_TRUE(orvAcquireStrict(&storage, "ane", again, kStrict, true, make) == orvNoError);
  EXPECT_EQ(first.get(), again.get());
  EXPECT_EQ(made, 1);
}

TEST(OrvAcquireStrict, AFailedConstructionIsHandedOutWithItsErrorAndNotRegistered) {
  Storage storage;
  int made = 0;
  const auto failing = [&] {
    ++made;
    // The facade itself is made, but it takes over the error 105 of its body, so the pointer is
    // valid and only its status tells of the failure.
    return new Facade(OrvFacadeCatch::guarded, [] { return new Body(true); });
  };
  DroskSmartPtr<Facade> capability;
  const OrvErrorPtr error = orvAcquireStrict(&storage, "ane", capability, kStrict, false, failing);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 105u);
  EXPECT_NE(std::string(error->getMessage()).find("Facade::acquire"), std::string::npos) << "context added";
  ASSERT_TRUE(capability);
  // The facade's status is the very error that was returned, with the context in it, so a caller
  // may ask either one.
  EXPECT_TRUE(capability->getError() == error);
  OrvCapabilityPtr registered;
  ASSERT_TRUE(storage.findCapability("ane", registered) == orvNoError);
  EXPECT_FALSE(registered);
  // A later acquire tries again.
  DroskSmartPtr<Facade> again;
  EXPECT_FALSE(orvAcquireStrict(&storage, "ane", again, kStrict, false, failing) == orvNoError);
  // The first facade is still held by capability, so its address cannot have been used again and a
  // different pointer means a different object.
  EXPECT_NE(again.get(), capability.get());
  EXPECT_EQ(made, 2);
}

TEST(OrvAcquireStrict, ALookupFailureOrNothingMadeIsAFailedNew) {
  struct Case {
    const char *what;
    bool lookupFails;
    bool makes;
  };
  // The first make would succeed, yet the failed lookup decides. Its own code 7 does not come
  // through: both cases answer 202 with the text of a failed new.
  const Case cases[] = {{"lookup fails", true, true}, {"nothing made", false, false}};
  for (const Case &c : cases) {
    Storage storage;
    storage.lookupFails = c.lookupFails;
    // Holds a facade before the call, so the check at the end shows that the failing acquire
    // clears the pointer and does not just leave it.
    DroskSmartPtr<Facade> capability(new Facade());
    const OrvErrorPtr error = orvAcquireStrict(&storage, "ane", capability, kStrict, true,
                                               [&]() -> Facade * { return c.makes ? new Facade() : nullptr; });
    ASSERT_FALSE(error == orvNoError) << c.what;
    EXPECT_EQ(error->getCode(), 202u) << c.what;
    EXPECT_EQ(messageLine(error), "Function: Facade::acquire: Failed in 'new Facade'.") << c.what;
    EXPECT_FALSE(capability) << c.what;
  }
}

TEST(OrvAcquireStrict, EightThreadsGetOneObject) {
  Storage storage;
  // All eight places exist before the first thread starts, so the vector never moves. Each thread
  // writes only its own place, which leaves the storage and the atomic counter as the shared
  // objects.
  std::vector<DroskSmartPtr<Facade>> got(8);
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < got.size(); ++t)
    threads.emplace_back([&, t] {
      if (orvAcquireStrict(&storage, "ane", got[t], kStrict, true, [] { return new Facade(); }) != orvNoError)
        ++failures;
    });
  // The joins must come before the results are read, as they order the threads' writes before the
  // checks below.
  for (std::thread &thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  OrvCapabilityPtr registered;
  ASSERT_TRUE(storage.findCapability("ane", registered) == orvNoError);
  // Compares with the registered facade, so threads that made one of their own at the same time
  // must still have been given the shared one. How many were made is not checked.
  for (const DroskSmartPtr<Facade> &capability : got) EXPECT_EQ(capability.get(), registered.get());
}

class OrvFacadeFolderTest : public orv_testing::OrvInstallFolderFixture {
 protected:
  OrvFacadeFolderTest() : OrvInstallFolderFixture("nra") {}
  // The prefix comes without its hyphen, and the function's name in braces heads the errors of the
  // scan.
  static OrvErrorPtr scan() { return orvInstallPrefixScan<TextDpi>("nra", {"OrvNraCapability::initialize", "test"}); }
};

TEST_F(OrvFacadeFolderTest, ThePrefixScanKeysByTheWholeNameAndPassesOverBadFiles) {
  // The prefix must stand at the start of the name, so "xnra.dpi" is left out. The file with the
  // text "bad" does not get into the cache, and yet the scan succeeds and goes on to "nra-z.txt".
  write("nra-srcType-speed-negative35-default.dpi", "one");
  write("nra-a-bad.dpi", "bad");
  write("nra-z.txt", "three");
  write("xnra.dpi", "four");
  ASSERT_TRUE(scan() == orvNoError);
  EXPECT_TRUE(cached("nra-srcType-speed-negative35-default.dpi"));
  EXPECT_TRUE(cached("nra-z.txt")) << "the extension is part of the key and not looked at";
  EXPECT_FALSE(cached("nra-a-bad.dpi"));
  EXPECT_FALSE(cached("xnra.dpi"));
}

TEST_F(OrvFacadeFolderTest, WhatThePrefixScanNeeds) {
  struct Case {
    const char *what;
    std::string install;
    bool withCache;
    std::uint32_t code;
    const char *message;
  };
  // A copy of the folder's name, taken because the loop overwrites the global that it comes from.
  const std::string installed = orvInstallFolder();
  // Each case takes away one thing and leaves the others in place, so the message can be put down
  // to that one.
  const Case cases[] = {
      {"no install folder", "", true, 8, "Can't find install directory."},
      {"no cache", installed, false, 8, "Orvane cache does not exist."},
      {"no folder", (dir / "elsewhere").string(), true, 301, "Error opening directory"},
  };
  for (const Case &c : cases) {
    orvInstallFolder() = c.install;
    orvEngineCache = c.withCache ? cache : nullptr;
    const OrvErrorPtr error = scan();
    ASSERT_FALSE(error == orvNoError) << c.what;
    EXPECT_EQ(error->getCode(), c.code) << c.what;
    EXPECT_EQ(messageLine(error), std::string("Function: OrvNraCapability::initialize: ") + c.message) << c.what;
  }
  // The loop leaves the global at the last case's "elsewhere", so the folder and the cache are put
  // back for whatever uses the fixture's state afterwards.
  orvInstallFolder() = installed;
  orvEngineCache = cache;
}

// The implementation side of a mapped folder: records the folder it gets.
struct MappedImpl {
  static std::string folder;
  // Fails on purpose: an error with a code of its own shows that the result is passed on, which a
  // plain success would not.
  static OrvErrorPtr initialize(const std::string &given) {
    folder = given;
    return OrvError::create(308, "MappedImpl::initialize", "Error installing DPI file 'x'", "test", 1);
  }
};
std::string MappedImpl::folder;

TEST_F(OrvFacadeFolderTest, TheMappedFolderHandsItsFolderToTheImplementation) {
  const OrvMappedFolderSite site{"OrvAdaptSharpCapability::initialize", "test"};
  // The folder is static and keeps its value between tests, so it is emptied before the call that
  // should set it.
  MappedImpl::folder.clear();
  const OrvErrorPtr error = orvInstallMappedFolder<MappedImpl>("adaptSharp", site);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 308u) << "the implementation's result, unchanged";
  // The folder is joined as text with backslashes and handed over in that form. The check compares
  // strings and opens nothing.
  EXPECT_EQ(MappedImpl::folder, orvInstallFolder() + "\\dataPathItems\\adaptSharp");

  orvInstallFolder().clear();
  // A marker that shows whether the implementation was called. Without an install folder the call
  // must be refused before it gets that far.
  MappedImpl::folder = "untouched";
  const OrvErrorPtr missing = orvInstallMappedFolder<MappedImpl>("adaptSharp", site);
  ASSERT_FALSE(missing == orvNoError);
  EXPECT_EQ(missing->getCode(), 8u);
  EXPECT_EQ(messageLine(missing), "Function: OrvAdaptSharpCapability::initialize: Can't find install directory!");
  EXPECT_EQ(MappedImpl::folder, "untouched");
}

TEST(OrvPrintFacade, TheImplementationDump) {
  std::ostringstream out;
  orvPrintImplementationDump(out, {"OrvAneCapability", "04.01"}, [](std::ostream &s) { s << "body"; });
  // The dump puts an empty line after the version and adds a line break after the body, which
  // wrote none itself.
  EXPECT_EQ(out.str(), "#Begin OrvAneCapability Version = 04.01\n\nbody\n#End OrvAneCapability\n");
}

TEST(OrvPrintFacade, TheStatusDumpTellsErrorMissingOrBody) {
  // This body brings its own line break, because the status dump adds none between the body and
  // the closing line.
  const auto dump = [](std::ostream &s) { s << "body\n"; };
  const OrvFacadeDumpSite site{"OrvPnrCapability", "04.04"};
  Facade fine;
  Body body(false);
  // Points at a local object that the facade did not make, so the pointer has to be taken out
  // again at the end of the test.
  fine.impl = &body;
  // This facade has both a body and an error. The expected dump shows only the error, so the
  // status is looked at before the body.
  Facade failed(OrvFacadeCatch::catchAll, [] { return new Body(true); });
  Facade empty;
  struct Case {
    const char *what;
    const Facade *facade;
    std::string middle;
  };
  const Case cases[] = {
      {"body", &fine, "body\n"},
      {"error", &failed, "Error in Pnr Capability: '" + std::string(failed.getError()->getMessage()) + "'\n"},
      {"no body", &empty, "Pnr Capability implementation is NULL\n"},
  };
  for (const Case &c : cases) {
    std::ostringstream out;
    orvPrintStatusDump(out, site, "Pnr", *c.facade, dump);
    EXPECT_EQ(out.str(), "#Begin OrvPnrCapability Version = 04.04\n" + c.middle + "#End OrvPnrCapability\n") << c.what;
  }
  // fine is declared before body and is therefore destroyed after it. Without this line it would
  // still point at an object that no longer exists.
  fine.impl = nullptr;
}

}  // namespace orv_facade_forms_test
