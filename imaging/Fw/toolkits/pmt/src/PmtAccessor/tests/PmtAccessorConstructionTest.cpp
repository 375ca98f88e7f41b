// What a new accessor holds and what its destruction leaves: the count
// reads -1 afterwards (a late holder can tell), and an accessor over a
// caller's open file leaves that file to the caller.
#include <gtest/gtest.h>

#include <new>
#include <type_traits>

#include "PmtExifAccessor.h"
#include "PmtTiffAccessor.h"

namespace pmt_accessor_construction_test {

// A caller's file that notes whether anyone destroyed it.
class CallersFile : public PmtExifFile {
 public:
  // Keeps a reference, so the caller's flag must outlive this object: the destructor writes to it.
  explicit CallersFile(bool &destroyed) : destroyed(destroyed) {}
  ~CallersFile() override { destroyed = true; }
  // A fixed refusal code that a test can recognise as the answer of this very object.
  std::int32_t getTag(std::int32_t, std::uint32_t, PmtExifTagEntry &) override { return 4000; }
  std::int32_t setTag(const PmtExifTagEntry &) override { return 0; }
  std::int32_t hasAudio(bool &present) override {
    present = false;
    return 0;
  }
  std::int32_t getAudioSize(std::int32_t &size) override {
    size = 0;
    return 0;
  }
  std::int32_t readAudio(unsigned char *, std::int32_t, std::int32_t &done) override {
    done = 0;
    return 0;
  }
  std::int32_t writeAudio(const unsigned char *, std::int32_t, std::int32_t &done) override {
    done = 0;
    return 0;
  }
  std::int32_t getQuantTables(std::array<std::vector<std::uint16_t>, 4> &) override { return 4000; }

  bool &destroyed;
};

template <class Accessor, class... Args>
void expectFreshThenMinusOne(std::int32_t id, Args... args) {
  typename std::aligned_storage<sizeof(Accessor), alignof(Accessor)>::type storage;
  Accessor *accessor = new (&storage) Accessor(args...);
  // Nothing has taken a reference yet; the first smart pointer raises the count to 1, as the next
  // test shows.
  EXPECT_EQ(accessor->refCount(), 0);
  EXPECT_EQ(accessor->mAccessorId, id);
  EXPECT_TRUE(accessor->mFileName.empty());
  EXPECT_FALSE(accessor->mThrowErrors);
  EXPECT_TRUE(accessor->getErrors().empty());
  // The count's word, found while the object lives; its storage outlives it.
  const DroskRefCount<ZnMutex> *count = static_cast<const DroskRefCount<ZnMutex> *>(accessor);
  accessor->~Accessor();
  EXPECT_EQ(count->refCount(), -1);
}

TEST(PmtAccessorConstruction, NewAccessorsAreEmptyAndDestroyedOnesReadMinusOne) {
  expectFreshThenMinusOne<PmtExifAccessor>(1);
  bool destroyed = false;
  CallersFile file(destroyed);
  // The cast makes the template deduce PmtExifFile * as the argument type instead of CallersFile
  // *.
  expectFreshThenMinusOne<PmtExifAccessor>(1, static_cast<PmtExifFile *>(&file));
  expectFreshThenMinusOne<PmtTiffAccessor>(3);
}

// Follows one file through the life of an accessor that borrows it: the accessor goes with its
// last smart pointer at the end of the block, and the file must remain usable until the test
// deletes it.
TEST(PmtAccessorConstruction, AnAccessorOnACallersFileLeavesItOpen) {
  bool destroyed = false;
  auto *file = new CallersFile(destroyed);
  {
    const ZnSmartPtr<PmtAccessor> accessor(new PmtExifAccessor(file));
    EXPECT_EQ(accessor->refCount(), 1);
    // The accessor holds the caller's pointer itself, not a copy of the file.
    EXPECT_EQ(static_cast<PmtExifAccessor *>(accessor.get())->mExifHandle, file);
  }
  EXPECT_FALSE(destroyed);
  PmtExifTagEntry entry;
  // The flag alone shows that no destructor ran; this call shows that the file still answers.
  EXPECT_EQ(file->getTag(0, 256, entry), 4000);
  // The test is the owner and frees the file. The flag turning true here also proves that the
  // earlier check could have failed.
  delete file;
  EXPECT_TRUE(destroyed);
}

// create must return a separate object of the same class with no file attached.
TEST(PmtAccessorConstruction, NewInstanceHoldsOneReference) {
  PmtExifAccessor maker;
  const ZnSmartPtr<PmtAccessor> made = maker.create();
  ASSERT_FALSE(made.isNull());
  EXPECT_NE(dynamic_cast<PmtExifAccessor *>(made.get()), nullptr);
  // The returned pointer holds the sole reference; a higher count would keep the accessor alive
  // after made is gone.
  EXPECT_EQ(made->refCount(), 1);
  EXPECT_EQ(static_cast<PmtExifAccessor *>(made.get())->mExifHandle, nullptr);
}

}  // namespace pmt_accessor_construction_test
