// Reference counts, smart pointers and locks.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "DroskCountFamilies.h"
#include "DroskMutexLock.h"
#include "DroskPlatform.h"
#include "DroskSmartPtr.h"
#include "ZnSmartPtr.h"

namespace drosk_smart_ptr_test {

// A counted object of one count family that reports its deletion.
struct Deletions {
  int deleted = 0;
};

// The deletion report is optional: with a null pointer the destructor counts nothing. A given
// Deletions has to outlive the object.
template <class Family>
struct Tracked : Family {
  explicit Tracked(Deletions *d = nullptr) : deletions(d) {}
  ~Tracked() override {
    if (deletions != nullptr) ++deletions->deleted;
  }
  void print(std::ostream &stream) const { stream << "tracked"; }
  // The base depends on the template parameter, so count is found only through this->.
  std::int32_t refCount() const { return this->count.load(); }

  Deletions *deletions;
};

template <class Family>
class CountFamily : public ::testing::Test {};

using Families = ::testing::Types<DroskCountAfterVtable, DroskCountAfterWord, DroskCountAfterError,
                                  DroskCountVirtualBase, DroskCountPolymorphic>;
// Runs each TYPED_TEST below once for each family in the list, so a new family is covered by
// adding it there.
TYPED_TEST_SUITE(CountFamily, Families);

TYPED_TEST(CountFamily, NewObjectHasCountZeroAndTheFirstPointerMakesItOne) {
  Deletions d;
  auto *object = new Tracked<TypeParam>(&d);
  EXPECT_EQ(object->refCount(), 0);
  DroskSmartPtr<Tracked<TypeParam>> p(object);
  EXPECT_EQ(object->refCount(), 1);
}

TYPED_TEST(CountFamily, CopiesCountAndTheLastReleaseDeletesOnce) {
  Deletions d;
  {
    DroskSmartPtr<Tracked<TypeParam>> first(new Tracked<TypeParam>(&d));
    DroskSmartPtr<Tracked<TypeParam>> second(first);
    EXPECT_EQ(first->refCount(), 2);
    // Gives up one of two shares: this pointer becomes null while the object lives on. The end of
    // the block drops the last share and deletes it.
    first.release();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(second->refCount(), 1);
    EXPECT_EQ(d.deleted, 0);
  }
  EXPECT_EQ(d.deleted, 1);
}

TYPED_TEST(CountFamily, DestroyedCountReadsMinusOne) {
  // The object is built in a local buffer and destroyed by hand, so its bytes stay in place after
  // the destructor has run.
  alignas(TypeParam) unsigned char storage[sizeof(TypeParam)];
  auto *object = new (storage) TypeParam();
  object->incRef();
  // Taken while the object is alive: in a family with a virtual base, finding the count goes
  // through the object itself.
  const void *word = &object->count;
  object->~TypeParam();
  std::int32_t count = 0;
  std::memcpy(&count, word, sizeof count);
  EXPECT_EQ(count, -1);
}

// Covers both assignments, from another smart pointer and from a raw one. Two pointers hold the
// object throughout, so the count has to stay at 2.
TYPED_TEST(CountFamily, AssigningTheHeldObjectLeavesTheCount) {
  Deletions d;
  DroskSmartPtr<Tracked<TypeParam>> p(new Tracked<TypeParam>(&d));
  DroskSmartPtr<Tracked<TypeParam>> same(p);
  p = same;
  p = p.get();
  EXPECT_EQ(p->refCount(), 2);
  EXPECT_EQ(d.deleted, 0);
}

TYPED_TEST(CountFamily, AssignmentTakesTheNewObjectBeforeReleasingTheOld) {
  Deletions oldOne, newOne;
  DroskSmartPtr<Tracked<TypeParam>> p(new Tracked<TypeParam>(&oldOne));
  DroskSmartPtr<Tracked<TypeParam>> q(new Tracked<TypeParam>(&newOne));
  p = q;
  // p was the sole holder of the old object, so the assignment deletes it; the new one is now held
  // by p and q.
  EXPECT_EQ(oldOne.deleted, 1);
  EXPECT_EQ(newOne.deleted, 0);
  EXPECT_EQ(q->refCount(), 2);
  EXPECT_TRUE(p == q);
  EXPECT_FALSE(p != q);
}

TEST(DroskSmartPtr, ReleasingAnEmptyPointerDoesNothing) {
  DroskSmartPtr<Tracked<DroskCountAfterVtable>> empty;
  empty.release();
  EXPECT_TRUE(empty.isNull());
  EXPECT_TRUE(empty == DroskSmartPtr<Tracked<DroskCountAfterVtable>>(nullptr));
}

// An empty pointer writes "NULL"; otherwise the object's own print is called.
TEST(DroskSmartPtr, WritesNullOrTheObjectsOwnText) {
  std::ostringstream text;
  text << DroskSmartPtr<Tracked<DroskCountAfterVtable>>() << " "
       << DroskSmartPtr<Tracked<DroskCountAfterVtable>>(new Tracked<DroskCountAfterVtable>());
  EXPECT_EQ(text.str(), "NULL tracked");
}

TEST(DroskSmartPtr, ConstPointerSharesTheCount) {
  Deletions d;
  DroskSmartPtr<Tracked<DroskCountAfterVtable>> p(new Tracked<DroskCountAfterVtable>(&d));
  {
    ConstDroskSmartPtr<Tracked<DroskCountAfterVtable>> readOnly(p);
    EXPECT_EQ(readOnly->refCount(), 2);
    EXPECT_TRUE(readOnly == p);
  }
  // The read-only pointer gave its share back at the end of the block.
  EXPECT_EQ(p->refCount(), 1);
}

// The assertions are checked at compile time. As the names stand for the same types, the tests of
// the Drosk pair hold for the Zn pair as well.
TEST(DroskSmartPtr, MetadataToolkitPairIsTheSame) {
  static_assert(std::is_same_v<ZnRefCount<ZnMutex>, DroskRefCount<DroskMutex>>);
  static_assert(std::is_same_v<ZnSmartPtr<DroskCountAfterVtable>, DroskSmartPtr<DroskCountAfterVtable>>);
  Deletions d;
  { ZnSmartPtr<Tracked<DroskCountAfterVtable>> p(new Tracked<DroskCountAfterVtable>(&d)); }
  EXPECT_EQ(d.deleted, 1);
}

// The original has a count of 1, the copy starts at 0: the pointers to the original do not hold
// the copy.
TEST(DroskSmartPtr, CopyingACountedObjectGivesANewObject) {
  DroskCountAfterVtable original;
  original.incRef();
  const DroskCountAfterVtable copy(original);
  EXPECT_EQ(copy.count.load(), 0);
  EXPECT_TRUE(original.decRef());
}

// The count runs 1, 2, then 1, 0 and -1 on the way down. decRef only reports reaching zero and
// does not delete, which is why a local object can be used here.
TEST(DroskSmartPtr, DecRefAnswersTrueOnlyAtZero) {
  DroskCountAfterVtable object;
  object.incRef();
  object.incRef();
  EXPECT_FALSE(object.decRef());
  EXPECT_TRUE(object.decRef());
  EXPECT_FALSE(object.decRef());  // negative is not zero
  // Brings the count from -1 back to 0 before the object is destroyed.
  object.incRef();
}

// Eight threads copy and release pointers to one object; the count must end
// where it started and the object be deleted exactly once at the end.
TEST(DroskSmartPtr, EightThreadsCopyAndReleaseOneObject) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 20000;
  Deletions d;
  DroskSmartPtr<Tracked<DroskCountPolymorphic>> shared(new Tracked<DroskCountPolymorphic>(&d));
  // A thread receives one untyped pointer, so the address of the shared pointer travels in this
  // struct. It is a local that stays alive until the joins below.
  struct Work {
    const DroskSmartPtr<Tracked<DroskCountPolymorphic>> *shared;
  } work{&shared};
  std::vector<drosk_platform::Thread> threads(kThreads);
  for (auto &thread : threads)
    ASSERT_TRUE(thread.start(
        [](void *argument) -> std::uint32_t {
          // A reference, so the count is touched only by the pointers made in the loop.
          const auto &source = *static_cast<Work *>(argument)->shared;
          for (int i = 0; i < kRounds; ++i) {
            DroskSmartPtr<Tracked<DroskCountPolymorphic>> copy(source);
            DroskSmartPtr<Tracked<DroskCountPolymorphic>> other;
            other = copy;
            // other still holds a share here and drops it at the end of the round: two up and two
            // down each time. The outer pointer keeps its own share, so the count cannot reach
            // zero during the loop.
            copy.release();
          }
          return 0;
        },
        &work));
  // The count is read after all threads have ended; one share, the outer pointer's, must remain.
  for (auto &thread : threads) thread.join();
  EXPECT_EQ(shared->refCount(), 1);
  EXPECT_EQ(d.deleted, 0);
  shared.release();
  EXPECT_EQ(d.deleted, 1);
}

TEST(DroskMutexLock, IsReentrantAndLeavesWhenAnExceptionPasses) {
  DroskMutex mutex;
  try {
    DroskMutexLock outer(&mutex);
    // The same thread takes the mutex a second time; a mutex that is not reentrant would block
    // here. The exception then unwinds both locks, the inner one first.
    DroskMutexLock inner(&mutex);
    throw std::runtime_error("passing");
  } catch (const std::runtime_error &) {
  }
  // Free again: another thread can take it.
  drosk_platform::Thread other;
  // It has to be another thread: being reentrant, the mutex would let this one in even if it were
  // still held.
  ASSERT_TRUE(other.start(
      [](void *argument) -> std::uint32_t {
        DroskMutexLock lock(static_cast<DroskMutex *>(argument));
        return 1;
      },
      &mutex));
  // The 1 is returned from inside the lock, so it shows that the other thread got the mutex.
  EXPECT_EQ(other.join(), 1u);
}

}  // namespace drosk_smart_ptr_test
