// Engine errors: descriptions, added context, the factory's fallback, the
// dump level and the four handlers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <regex>
#include <stdexcept>
#include <string>

#include "DroskError.h"
#include "OrvDump.h"
#include "OrvError.h"
#include "failing_allocations.h"
#include "orvFallbackError.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvPropagateError.h"

namespace orv_error_test {

using korvel::testing::failingAllocations;

// The 24-character creation time of a description, masked.
std::string masked(const std::string &text) {
  // Static, so the pattern is compiled once. The day may be padded with a blank, hence [ 0-9]
  // before its last digit; the parts add up to 3+1+3+1+2+1+8+1+4 = 24 characters.
  static const std::regex time(R"([A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\d \d\d:\d\d:\d\d \d{4})");
  return std::regex_replace(text, time, "<time>");
}

// Dereferences the handle, so a test that might get an empty one has to assert on isNull() first.
std::string description(const OrvErrorPtr &error) { return masked(error->what()); }

TEST(OrvError, DescriptionOfANewError) {
  struct Case {
    std::uint32_t code;
    const char *function;
    const char *message;
    const char *expected;
  };
  // The second row shows that a null function and a null message are replaced by fixed
  // placeholders. The third shows that the text prints the code as signed (0xFFFFFFFF becomes -1),
  // while getCode() still answers the unsigned value.
  const Case cases[] = {
      {5, "OrvCache::get", "key not found.",
       "DroskError - OrvError:5, src/libCache.orvane/OrvCache line 41  <time>\n"
       "Function: OrvCache::get: key not found."},
      {3, nullptr, nullptr,
       "DroskError - OrvError:3, src/libCache.orvane/OrvCache line 41  <time>\n"
       "Function: <function unknown>: <no message>"},
      {0xFFFFFFFFu, "f", "m", "DroskError - OrvError:-1, src/libCache.orvane/OrvCache line 41  <time>\nFunction: f: m"},
  };
  for (const Case &c : cases) {
    const OrvErrorPtr error = OrvError::create(c.code, c.function, c.message, "src/libCache.orvane/OrvCache", 41);
    ASSERT_FALSE(error.isNull());
    // The factory's result is already counted once, for the handle that holds it.
    EXPECT_EQ(error->refCount(), 1);
    EXPECT_EQ(error->getCode(), c.code);
    EXPECT_EQ(error->getComponent(), "OrvError");
    EXPECT_EQ(description(error), c.expected);
    // Compares characters, not addresses: both accessors have to give the same text.
    EXPECT_STREQ(error->what(), error->getMessage());
  }
}

// An empty std::string has to read like the null message of create(), so the placeholder appears
// instead of a description that stops after the colon.
TEST(OrvError, EmptyStringMessageIsNoMessage) {
  const OrvErrorPtr error = OrvError::createFromString(6, "F::g", std::string(), "src/x", 2);
  EXPECT_EQ(description(error), "DroskError - OrvError:6, src/x line 2  <time>\nFunction: F::g: <no message>");
  const OrvErrorPtr named = OrvError::createFromString(6, "F::g", "text", "src/x", 2);
  EXPECT_EQ(description(named), "DroskError - OrvError:6, src/x line 2  <time>\nFunction: F::g: text");
}

TEST(OrvError, PropagatingNestsBracesOutermostLast) {
  // Three handles, one error: each propagation adds context to the object it received and returns
  // another reference to it. That is why the addresses match and the count is 3, and why `error`
  // and `middle` show the longer text too.
  const OrvErrorPtr error = OrvError::create(105, "Inner::f", "bad", "src/inner", 7);
  const OrvErrorPtr middle = orvPropagateError(error, "Middle::g", "src/middle", 20);
  const OrvErrorPtr outer = orvPropagateError(middle, "Outer::h", "src/outer", 30);
  EXPECT_EQ(outer.get(), error.get());
  EXPECT_EQ(error->refCount(), 3);
  EXPECT_EQ(description(outer),
            "src/outer Line 30\nFunction: Outer::h: {src/middle Line 20\nFunction: Middle::g: {"
            "DroskError - OrvError:105, src/inner line 7  <time>\nFunction: Inner::f: bad}}");
  // Added context changes the text, not the code.
  EXPECT_EQ(outer->getCode(), 105u);
}

// Success has no object to write to, so the null test in orvAddContext has to come before any use
// of the error; the result is the same empty handle.
TEST(OrvError, PropagatingSuccessChangesNothing) {
  const OrvErrorPtr result = orvPropagateError(orvNoError, "A::b", "src/a", 1);
  EXPECT_TRUE(result == orvNoError);
  EXPECT_TRUE(result.isNull());
}

TEST(OrvError, FallbackWhenNoErrorCanBeMade) {
  const OrvErrorPtr fallback = orvFallbackError();
  ASSERT_FALSE(fallback.isNull());
  // A copy, taken while allocation still works. Comparing with the pointer from what() later would
  // prove nothing if the shared text had been changed in place.
  const std::string before = fallback->what();
  // Set before each factory call, as both ways of making an error need the fallback, and put back
  // to 0 so that the strings built by the checks can be allocated.
  failingAllocations = 1;
  const OrvErrorPtr first = OrvError::create(5, "A::b", "lost", "src/a", 1);
  failingAllocations = 1;
  const OrvErrorPtr second = OrvError::createFromString(5, "A::b", "lost", "src/a", 1);
  failingAllocations = 0;
  EXPECT_EQ(first.get(), fallback.get());
  EXPECT_EQ(second.get(), fallback.get());
  // The code 5, the function and the text asked for are lost: the caller sees 202 and the
  // placeholders.
  EXPECT_EQ(first->getCode(), 202u);
  EXPECT_EQ(first->getComponent(), "OrvError");
  // The first 25 characters are the heading up to the code: 10 for "DroskError", 3 for " - ", 9
  // for "OrvError:" and 3 for "202".
  EXPECT_EQ(masked(before).substr(0, 25), "DroskError - OrvError:202");
  EXPECT_NE(before.find("\nFunction: <function unknown>: <no message>"), std::string::npos);
  // Context is not added to the shared error: its text stays as it was.
  orvPropagateError(first, "A::b", "src/a", 1);
  // `first` and `second` are the same object, so the one comparison below covers both ways of
  // adding context.
  orvAddContext(second, "A::c", "detail", "src/a", 2);
  EXPECT_EQ(std::string(fallback->what()), before);
  EXPECT_TRUE(orvIsFallbackError(first.get()));
  // Null is a permitted argument and does not count as the fallback.
  EXPECT_FALSE(orvIsFallbackError(nullptr));
}

TEST(OrvError, DumpLevel) {
  // With the level at 4, the question "is this level dumped" is true for 4 and for the lower 2,
  // and false for 5. The last check expects the same 4 inside the replacement text.
  EXPECT_EQ(orvGetDumpLevel(), 4);
  EXPECT_TRUE(orvIsDumpLevel(4));
  EXPECT_TRUE(orvIsDumpLevel(2));
  EXPECT_FALSE(orvIsDumpLevel(5));
  EXPECT_TRUE(OrvDump::isDetailed());
  EXPECT_EQ(orvNotDumpedText(), "not dumped due to dump Level of: 4");
}

// ---- the four handlers ----

const OrvGuardSite kSite{"OrvProcessingPathMgr::findPath", "src/libPPM.orvane/OrvProcessingPathMgr", 88};

// One row for each handler of orvGuard: bad_alloc gives 202, another std::exception gives 6 with
// its what() text, and an unknown type gives 1. A thrown DroskError also gives 1: its own code 9
// survives just in the nested text, its component "IMA" stands where the function name goes, and
// the guard's site is added around it as context.
TEST(OrvGuard, EveryExceptionBecomesItsError) {
  struct Case {
    const char *what;
    // Each row carries its own throw, so that one loop can drive exceptions of unrelated types
    // through the same guard.
    std::function<void()> raise;
    std::uint32_t code;
    const char *expected;
  };
  const std::string head = "DroskError - OrvError:";
  const Case cases[] = {
      {"bad_alloc", [] { throw std::bad_alloc(); }, 202,
       "DroskError - OrvError:202, src/libPPM.orvane/OrvProcessingPathMgr line 88  <time>\n"
       "Function: OrvProcessingPathMgr::findPath: Caught bad_alloc."},
      {"std::exception", [] { throw std::runtime_error("map::at"); }, 6,
       "DroskError - OrvError:6, src/libPPM.orvane/OrvProcessingPathMgr line 88  <time>\n"
       "Function: OrvProcessingPathMgr::findPath:  Caught std::exception: map::at"},
      {"unknown", [] { throw 42; }, 1,
       "DroskError - OrvError:1, src/libPPM.orvane/OrvProcessingPathMgr line 88  <time>\n"
       "Function: OrvProcessingPathMgr::findPath:  Caught Unknown exception. "},
      {"DroskError", [] { throw DroskError("IMA", 9, "src/graph", 12); }, 1,
       "src/libPPM.orvane/OrvProcessingPathMgr Line 88\nFunction: OrvProcessingPathMgr::findPath:  Caught DroskError "
       "exception. {DroskError - OrvError:1, src/graph line 12  <time>\nFunction: IMA: "
       "DroskError - IMA:9, src/graph line 12  <time>}"},
  };
  for (const Case &c : cases) {
    const OrvErrorPtr error = orvGuard(kSite, [&]() -> OrvErrorPtr {
      // Throws in each row, so the return below is not reached; a guard that swallowed the
      // exception would fail the next assertion.
      c.raise();
      return orvNoError;
    });
    // Stops the test here, because the checks below dereference the handle.
    ASSERT_FALSE(error.isNull()) << c.what;
    EXPECT_EQ(error->getCode(), c.code) << c.what;
    EXPECT_EQ(description(error), c.expected) << c.what;
  }
}

TEST(OrvGuard, AnEngineErrorThrownKeepsItsText) {
  const OrvErrorPtr error = orvGuard(kSite, []() -> OrvErrorPtr {
    throw OrvError(5, "OrvCache::get", "missing", "src/libCache.orvane/OrvCache", 3);
  });
  EXPECT_EQ(error->getCode(), 1u);
  EXPECT_EQ(description(error),
            "src/libPPM.orvane/OrvProcessingPathMgr Line 88\nFunction: OrvProcessingPathMgr::findPath:  Caught "
            "DroskError exception. {DroskError - OrvError:1, src/libCache.orvane/OrvCache line 3  <time>\n"
            "Function: OrvError: DroskError - OrvError:5, src/libCache.orvane/OrvCache line 3  <time>\n"
            "Function: OrvCache::get: missing}");
}

// A returned error is not treated like a caught one: the guard hands back the same object and adds
// no context. A body that wants its site in the text has to propagate the error itself.
TEST(OrvGuard, TheBodysResultPassesThrough) {
  EXPECT_TRUE(orvGuard(kSite, [] { return orvNoError; }) == orvNoError);
  const OrvErrorPtr own = OrvError::create(104, "A::b", "range", "src/a", 1);
  EXPECT_EQ(orvGuard(kSite, [&] { return own; }).get(), own.get());
}

// With the flag true, bad_alloc has its own answer, 202; with false it falls under the general
// code 1. A standard exception such as logic_error also gives 1 here, where orvGuard gives 6.
TEST(OrvGuard, PlainHandlersOfTheSceneContext) {
  const OrvGuardSite site{"OrvSceneContext::find", "src/libStub.orvane/OrvSceneContext", 9};
  const OrvErrorPtr named = orvGuardPlain(site, true, []() -> OrvErrorPtr { throw std::bad_alloc(); });
  EXPECT_EQ(named->getCode(), 202u);
  EXPECT_NE(std::string(named->what()).find("Function: OrvSceneContext::find: Caught bad_alloc."), std::string::npos);
  const OrvErrorPtr other = orvGuardPlain(site, true, []() -> OrvErrorPtr { throw std::logic_error("x"); });
  EXPECT_EQ(other->getCode(), 1u);
  EXPECT_NE(std::string(other->what()).find("Function: OrvSceneContext::find: Caught exception."), std::string::npos);
  const OrvErrorPtr unnamed = orvGuardPlain(site, false, []() -> OrvErrorPtr { throw std::bad_alloc(); });
  EXPECT_EQ(unnamed->getCode(), 1u);
}

}  // namespace orv_error_test
