// Engine objects: counts, status and their end.
#include <gtest/gtest.h>

#include "OrvObject.h"
#include "orvNoError.h"

namespace orv_object_test {

// Records its destruction and the count its status error had then.
struct Probe : OrvObject {
  explicit Probe(int *destroyed) : destroyed_(destroyed) {}
  // Counts through the caller's pointer, so the counter has to outlive the probe; a double
  // destruction would show as 2.
  ~Probe() override { ++*destroyed_; }
  int *destroyed_;
};

TEST(OrvObject, StartsWithoutErrorAndUncounted) {
  int destroyed = 0;
  // Lives on the stack and is given to no smart pointer, so nothing counts it.
  Probe probe(&destroyed);
  EXPECT_EQ(probe.refCount(), 0);
  EXPECT_TRUE(probe.getError() == orvNoError);
}

TEST(OrvObject, LastReleaseDestroysOnceAndDropsTheStatus) {
  int destroyed = 0;
  const OrvErrorPtr error = OrvError::create(1, "Probe::Probe", "failed", "src/probe", 3);
  {
    DroskSmartPtr<Probe> first(new Probe(&destroyed));
    first->setStatus(error);
    // One reference is the test's handle, the other the status kept by the object.
    EXPECT_EQ(error->refCount(), 2);
    EXPECT_EQ(first->getError().get(), error.get());
    DroskSmartPtr<Probe> second = first;
    EXPECT_EQ(first->refCount(), 2);
    // Takes the count from 2 to 1, so the probe lives on until `second` leaves the scope.
    first.release();
    EXPECT_EQ(destroyed, 0);
  }
  EXPECT_EQ(destroyed, 1);
  // Back from 2 to 1: the destroyed object gave up its status.
  EXPECT_EQ(error->refCount(), 1);
}

TEST(OrvObject, SettingTheHeldStatusChangesNothing) {
  int destroyed = 0;
  Probe probe(&destroyed);
  const OrvErrorPtr error = OrvError::create(1, "f", "m", "src/p", 1);
  probe.setStatus(error);
  // Setting the same error again must leave the count at 2; 3 would be a leak, and 1 a reference
  // dropped too many.
  probe.setStatus(error);
  EXPECT_EQ(error->refCount(), 2);
  probe.setStatus(orvNoError);
  EXPECT_EQ(error->refCount(), 1);
  EXPECT_TRUE(probe.getError() == orvNoError);
}

// The source has a count of 1 and an error; the copy takes over neither, since no handle refers to
// it yet.
TEST(OrvObject, ACopyIsANewObject) {
  int destroyed = 0;
  DroskSmartPtr<Probe> held(new Probe(&destroyed));
  held->setStatus(OrvError::create(1, "f", "m", "src/p", 1));
  const Probe copy(*held);
  EXPECT_EQ(copy.refCount(), 0);
  EXPECT_TRUE(copy.getError() == orvNoError);
}

TEST(OrvObject, NoErrorIsTheEmptyHandle) { EXPECT_EQ(orvNoError.get(), nullptr); }

}  // namespace orv_object_test
