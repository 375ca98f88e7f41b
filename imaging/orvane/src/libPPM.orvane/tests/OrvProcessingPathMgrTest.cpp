// The processing-path manager: registration, look-up and the registered
// names.
#include <gtest/gtest.h>

#include <list>
#include <string>

#include "OrvPathDouble.h"
#include "OrvProcessingPathMgr.h"
#include "orvNoError.h"

namespace orv_processing_path_mgr_test {

// A path that reports its name and counts its own end, so the tests can tell when its last
// reference went. The counter belongs to the test and has to outlive each path.
struct NamedPath : OrvPathDouble {
  NamedPath(std::string name_, int *destroyed_) : name(std::move(name_)), destroyed(destroyed_) {}
  ~NamedPath() override { ++*destroyed; }
  std::string getName() override { return name; }
  std::string name;
  int *destroyed;
};

TEST(OrvProcessingPathMgr, FirstRegistrationWinsAndCaseMatters) {
  int destroyed = 0;
  // Declared after the counter and so destroyed before it: paths that end with the manager can
  // still count.
  OrvProcessingPathMgr manager;
  const OrvProcessingPathPtr first(new NamedPath("CN-Fastray", &destroyed));
  EXPECT_TRUE(manager.registerPath("CN-Fastray", first) == orvNoError);
  // The raw pointer becomes a temporary handle for this call. As the name is taken, no reference
  // is kept, and the path ends with the call, which gives the count of 1 below.
  EXPECT_TRUE(manager.registerPath("CN-Fastray", new NamedPath("CN-Fastray", &destroyed)) == orvNoError);
  EXPECT_EQ(destroyed, 1);
  OrvProcessingPathPtr found;
  ASSERT_TRUE(manager.findPath("CN-Fastray", found) == orvNoError);
  EXPECT_EQ(found.get(), first.get());
  // `found` still holds the first path here, so this also shows that a miss empties the handle.
  EXPECT_TRUE(manager.findPath("cn-fastray", found) == orvNoError);
  EXPECT_TRUE(found.isNull());
}

TEST(OrvProcessingPathMgr, RegisteredNamesInByteOrder) {
  int destroyed = 0;
  OrvProcessingPathMgr manager;
  // A leftover name shows that the list is emptied even when there is nothing to fill it with.
  std::list<std::string> names{"stale"};
  ASSERT_TRUE(manager.getRegisteredPathNames(names) == orvNoError);
  EXPECT_TRUE(names.empty());
  // Given out of order on purpose. In byte order upper case comes before lower case, so
  // "jpegDeblock" goes last, and "CN-" precedes "CP-" because N is less than P.
  const char *const all[] = {"Archive",    "DC-Balance", "DC-Enhanced", "DC-Fastray", "DC-Premium",
                             "CN-Enhanced", "CN-Fastray", "CN-Optical",  "CN-Premium", "CP-Balance",
                             "CP-Fastray", "CP-Restore", "jpegDeblock"};
  for (const char *name : all) manager.registerPath(name, new NamedPath(name, &destroyed));
  names = {"stale"};
  ASSERT_TRUE(manager.getRegisteredPathNames(names) == orvNoError);
  EXPECT_EQ(names, (std::list<std::string>{"Archive", "CN-Enhanced", "CN-Fastray", "CN-Optical", "CN-Premium",
                                           "CP-Balance", "CP-Fastray", "CP-Restore", "DC-Balance", "DC-Enhanced",
                                           "DC-Fastray", "DC-Premium", "jpegDeblock"}));
}

TEST(OrvProcessingPathMgr, DeletingTheManagerEndsUnheldPaths) {
  int destroyed = 0;
  // Declared outside the block, so that this reference outlives the manager.
  OrvProcessingPathPtr kept;
  {
    DroskSmartPtr<OrvProcessingPathMgr> manager(new OrvProcessingPathMgr());
    manager->registerPath("Archive", new NamedPath("Archive", &destroyed));
    manager->registerPath("CP-Restore", new NamedPath("CP-Restore", &destroyed));
    manager->findPath("CP-Restore", kept);
  }
  // "Archive" was held by the registry alone and ended with it; "CP-Restore" still has the
  // reference in `kept`.
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(kept->getName(), "CP-Restore");
  // Drops the last reference, which ends the second path.
  kept.release();
  EXPECT_EQ(destroyed, 2);
}

}  // namespace orv_processing_path_mgr_test
