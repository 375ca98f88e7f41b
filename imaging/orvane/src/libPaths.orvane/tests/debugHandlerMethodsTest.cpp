// A path's own debug handler: cleared without a folder or a registered
// handler, refused for an over-long folder or a failed clone, and a clone
// writing into the order's and the scene's folders below the stored one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "OrvAuthoredSceneFixture.h"
#include "OrvInitImpl.h"
#include "TiffDebugHandler.h"
#include "debugHandlerMethods.h"

namespace debug_handler_methods_test {

namespace fs = std::filesystem;

// A file-writing handler that counts how many of its kind are deleted, and
// clones to nothing once its kind has used up the clones it was given.
struct CountingHandler : TiffDebugHandler {
  // Both the delete counter and the clone allowance are reached through pointers, so a copy shares
  // them with its source. A limit therefore holds for the whole family of clones, not for each
  // object.
  explicit CountingHandler(int &deleted_, int clones = -1) : deleted(&deleted_), clonesLeft(new int(clones)) {}
  CountingHandler(const CountingHandler &) = default;
  ~CountingHandler() override { ++*deleted; }
  DebugHandler *clone() const override {
    // Zero means the allowance is used up and gives null. A positive count goes down by one, and a
    // negative one is left alone, which makes -1 unlimited.
    if (*clonesLeft == 0) return nullptr;
    if (*clonesLeft > 0) --*clonesLeft;
    return new CountingHandler(*this);
  }
  int *deleted;
  std::shared_ptr<int> clonesLeft;
};

// Holds the slot that enableDebugHandler fills or keeps. The fixture owns whatever is in it when a
// test ends, while the registered handler is static state of OrvInitImpl and has to be reset by
// hand.
class DebugHandlerMethods : public orv_testing::OrvAuthoredSceneFixture {
 protected:
  void TearDown() override {
    // The registered handler carries a pointer to this fixture's delete counter, so it has to go
    // before the fixture does. Left registered, it would later count into a dead object.
    OrvInitImpl::setDebugHandler(nullptr);
    delete slot;
    OrvAuthoredSceneFixture::TearDown();
  }
  // `clones`: how many clones the registered handler may still make (-1
  // without limit).
  void registerHandler(int clones = -1) {
    {
      // Registering makes a clone of its own, so the allowance is one larger than asked. With
      // clones = 0 the prototype gets 1, registration uses it, and the next clone returns null.
      CountingHandler prototype(deleted, clones < 0 ? -1 : clones + 1);
      prototype.setPrefix("app");
      OrvInitImpl::setDebugHandler(&prototype);
    }
    // The prototype's own destructor has just counted, so the counter starts again from zero for
    // the clones under test.
    deleted = 0;
  }
  void storeFolder(const std::string &folder) {
    // The stored size includes the terminating NUL, hence the + 1.
    ASSERT_TRUE(context->insert("_DoraDebug_", static_cast<std::uint32_t>(folder.size() + 1), folder.c_str(), true) ==
                orvNoError);
  }
  OrvErrorPtr enable() {
    OrvErrorPtr error;
    enableDebugHandler(error, "_DoraDebug_", "DC-Premium", frame, &slot);
    return error;
  }
  // Every folder below the test's root, as paths relative to it.
  std::vector<std::string> foldersBelowRoot() const {
    std::vector<std::string> found;
    // Directory iteration has no fixed order, so the result is sorted below before it is compared
    // with a literal list.
    for (const auto &entry : fs::recursive_directory_iterator(root.path()))
      if (entry.is_directory()) found.push_back(fs::relative(entry.path(), root.path()).generic_string());
    std::sort(found.begin(), found.end());
    return found;
  }

  korvel::testing::TempDir root;
  int deleted = 0;
  DebugHandler *slot = nullptr;
};

TEST_F(DebugHandlerMethods, WithoutTheKeyOrARegisteredHandlerTheSlotIsCleared) {
  struct Case {
    const char *name;
    bool registered;
    bool stored;
  };
  // Each case leaves out one of the two things a clone needs, the stored folder or the registered
  // handler. Either lack is a success that empties the slot, not an error.
  for (const Case &c : {Case{"no key", true, false}, Case{"no registered handler", false, true}}) {
    SCOPED_TRACE(c.name);
    OrvInitImpl::setDebugHandler(nullptr);
    context->remove("_DoraDebug_");
    if (c.registered) registerHandler();
    if (c.stored) storeFolder(root.path().string());
    int oldDeleted = 0;
    // A handler is put in the slot first, so the test can tell a slot that was cleared and its
    // handler deleted from one that was empty all along.
    slot = new CountingHandler(oldDeleted);
    EXPECT_TRUE(enable() == orvNoError);
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(oldDeleted, 1);
    EXPECT_TRUE(foldersBelowRoot().empty());
  }
}

TEST_F(DebugHandlerMethods, AFolderLongerThanTheBufferIsRefusedAndTheSlotKept) {
  registerHandler();
  const std::string tooLong(1024, 'd');  // 1025 bytes with its NUL
  storeFolder(tooLong);
  int oldDeleted = 0;
  auto *old = new CountingHandler(oldDeleted);
  slot = old;
  const OrvErrorPtr error = enable();
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 105u);
  EXPECT_TRUE(mentions(error, "not large enough for stored value (1025)"));
  EXPECT_TRUE(mentions(error, "enableDebugHandler"));
  // The same pointer and a delete count of zero together show that the old handler is still alive
  // in the slot, so the caller may go on using it after the error.
  EXPECT_EQ(slot, old);
  EXPECT_EQ(oldDeleted, 0);
}

TEST_F(DebugHandlerMethods, AFolderOfTheFullSizeWithoutItsNulStaysInsideTheBuffer) {
  registerHandler();
  // 1024 bytes, none of them NUL: the folder text ends at the buffer's end.
  const std::string full = root.path().string() + "/" + std::string(1023 - root.path().string().size(), 'f');
  // The size is given as 1024 rather than size() + 1, which leaves the NUL out. A root of 20
  // characters gives 20 + 1 + 1003 = 1024 bytes.
  ASSERT_TRUE(context->insert("_DoraDebug_", 1024, full.c_str(), true) == orvNoError);
  EXPECT_TRUE(enable() == orvNoError);
  ASSERT_NE(slot, nullptr);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. It
  // proves that no byte past the buffer's end got into the folder text.
  EXPECT_EQ(slot->getDirectory().rfind(full + "/order001/scene004", 0), 0u);
}

TEST_F(DebugHandlerMethods, TheCloneWritesIntoTheOrderAndSceneFoldersBelowTheStoredOne) {
  registerHandler();
  // Both separators, and a doubled one, in the stored text.
  std::string stored = root.path().string() + "\\dbg//run";
  storeFolder(stored);
  ASSERT_TRUE(enable() == orvNoError);
  ASSERT_NE(slot, nullptr);
  // The backslash and the doubled slash each count as one separator, and every level down to the
  // scene is created. The full list also shows that no stray folder was made.
  EXPECT_EQ(foldersBelowRoot(), (std::vector<std::string>{"dbg", "dbg/run", "dbg/run/order001",
                                                          "dbg/run/order001/scene004"}));
  EXPECT_EQ(slot->getDirectory(), root.path().string() + "/dbg/run/order001/scene004/");
  EXPECT_EQ(slot->getPrefix(), "DC-Premium");
  EXPECT_EQ(slot->getLevel(), 1);
  // The registered handler keeps its own settings.
  std::unique_ptr<DebugHandler> registered(OrvInitImpl::cloneDebugHandler());
  // The prefix and level set for the path must land on the clone alone, or one path's settings
  // would leak into the next.
  EXPECT_EQ(registered->getPrefix(), "app");
  EXPECT_EQ(registered->getLevel(), 0);
}

TEST_F(DebugHandlerMethods, ALeadingRunOfSeparatorsKeepsOne) {
  registerHandler();
  // "\\" in front of an absolute folder: the run is reduced to its last
  // separator, which stays the root.
  std::string stored = "\\" + root.path().string() + "/share";
  storeFolder(stored);
  ASSERT_TRUE(enable() == orvNoError);
  ASSERT_NE(slot, nullptr);
  // The stored text begins with a backslash followed by the root's own slash. Dropping both would
  // make the path relative, and keeping both would change the expected text.
  EXPECT_EQ(slot->getDirectory(), root.path().string() + "/share/order001/scene004/");
  EXPECT_TRUE(fs::is_directory(root / "share" / "order001" / "scene004"));
}

TEST_F(DebugHandlerMethods, ASecondCallReplacesAndDeletesTheFirstClone) {
  registerHandler();
  storeFolder(root.path().string());
  ASSERT_TRUE(enable() == orvNoError);
  DebugHandler *first = slot;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(deleted, 0);
  ASSERT_TRUE(enable() == orvNoError);
  // The new pointer is not compared with the first, since the allocator may hand out the same
  // address again. The delete count is what proves the replacement.
  EXPECT_NE(slot, nullptr);
  EXPECT_EQ(deleted, 1);
}

TEST_F(DebugHandlerMethods, AFailedCloneIsReportedAndTheSlotKept) {
  // An allowance of 0 lets registration succeed and makes the clone inside enableDebugHandler come
  // back null.
  registerHandler(0);
  storeFolder(root.path().string());
  int oldDeleted = 0;
  auto *old = new CountingHandler(oldDeleted);
  slot = old;
  const OrvErrorPtr error = enable();
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 1u);
  EXPECT_EQ(messageOf(error), "Function: enableDebugHandler: Can't clone DebugHandler object.");
  EXPECT_EQ(slot, old);
  EXPECT_EQ(oldDeleted, 0);
}

// A registered handler whose clones, after the registration's own, throw.
struct ThrowingHandler : TiffDebugHandler {
  enum class Throws { badAlloc, droskError, standard, other };
  explicit ThrowingHandler(Throws throws_) : throws(throws_) {}
  ThrowingHandler(const ThrowingHandler &) = default;
  DebugHandler *clone() const override {
    // The count is shared by all copies, so the first clone, made by registration, succeeds. The
    // registered copy then sees 1 and throws when it is asked for a clone.
    if ((*cloned)++ == 0) return new ThrowingHandler(*this);
    switch (throws) {
      case Throws::badAlloc:
        throw std::bad_alloc();
      case Throws::droskError:
        throw DroskError("Cloner", 9, "there", 11);
      case Throws::standard:
        throw std::runtime_error("went wrong");
      case Throws::other:
        throw 5;
    }
    // Every enumerator throws above; this return just gives the function a value on the remaining
    // path.
    return nullptr;
  }
  Throws throws;
  // Each handler built from a Throws value starts a new count, whereas the copy constructor shares
  // the existing one.
  std::shared_ptr<int> cloned = std::make_shared<int>(0);
};

TEST_F(DebugHandlerMethods, AnExceptionBecomesAnErrorAndTheSlotIsKept) {
  const struct {
    ThrowingHandler::Throws throws;
    std::uint32_t code;
    const char *text;
  } cases[] = {
      {ThrowingHandler::Throws::badAlloc, 202, "Function: enableDebugHandler: Caught bad_alloc."},
      {ThrowingHandler::Throws::droskError, 1, " Caught DroskError exception. "},
      {ThrowingHandler::Throws::standard, 6, "Function: enableDebugHandler:  Caught std::exception: went wrong"},
      {ThrowingHandler::Throws::other, 1, "Function: enableDebugHandler:  Caught Unknown exception. "},
  };
  storeFolder(root.path().string());
  int oldDeleted = 0;
  auto *old = new CountingHandler(oldDeleted);
  slot = old;
  // One old handler stays in the slot through all four cases, so a delete or replacement in any of
  // them would show up.
  for (const auto &c : cases) {
    ThrowingHandler prototype(c.throws);
    // The fresh prototype has a count of zero, so its registration succeeds. It may then go out of
    // scope, because the registered handler is the clone.
    OrvInitImpl::setDebugHandler(&prototype);
    const OrvErrorPtr error = enable();
    ASSERT_FALSE(error == orvNoError);
    EXPECT_EQ(error->getCode(), c.code);
    EXPECT_TRUE(mentions(error, c.text)) << messageOf(error);
    EXPECT_EQ(slot, old);
  }
  EXPECT_EQ(oldDeleted, 0);
  // A failed clone must leave no half-made order or scene folders behind.
  EXPECT_TRUE(foldersBelowRoot().empty());
}

TEST(DebugFolderName, EveryNameBecomesOneFolderName) {
  // Separators, reserved characters and control characters each become one underscore, so six
  // reserved characters give six. Dots are replaced only when the whole name is "." or "..":
  // "../up" becomes ".._up", which no longer climbs, and "...a" stays as it is. An empty name
  // becomes "_", so a folder level is not lost.
  const struct {
    const char *name;
    const char *folder;
  } cases[] = {
      {"order001", "order001"}, {"..", "__"},         {".", "_"},           {"", "_"},
      {"../up", ".._up"},       {"a/b\\c", "a_b_c"}, {"C:", "C_"},         {"x*?\"<>|y", "x______y"},
      {"...a", "...a"},         {"tab\there", "tab_here"},
  };
  for (const auto &c : cases) EXPECT_EQ(debugFolderName(c.name), c.folder) << c.name;
}

}  // namespace debug_handler_methods_test
