// Capability storage: first registration wins, walks in name order, and
// concurrent registrations leave one capability.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "OrvCapabilityStorage.h"
#include "orvNoError.h"

namespace orv_capability_storage_test {

// Counts the capabilities alive.
std::atomic<int> alive{0};

// The constructor and destructor keep `alive` level with the number of objects, so a test can tell
// that the last reference really deleted one. The two overrides give fixed answers that no test
// here reads.
struct Counted : OrvCapability {
  Counted() { ++alive; }
  ~Counted() override { --alive; }
  std::ostream &print(std::ostream &stream) override { return stream; }
  bool getCapabilityFlag() override { return false; }
};

TEST(OrvCapabilityStorage, EmptyStorage) {
  OrvCapabilityStorage storage;
  // Starts non-null so that looking up an unknown name is seen to reset it. That drops the sole
  // reference, which is why `alive` is 0 at the end.
  OrvCapabilityPtr found(new Counted());
  EXPECT_TRUE(storage.findCapability("sba", found) == orvNoError);
  EXPECT_TRUE(found.isNull());
  OrvCapabilityStorage::Position first;
  OrvCapabilityStorage::Position last;
  EXPECT_TRUE(storage.begin(first) == orvNoError);
  EXPECT_TRUE(storage.end(last) == orvNoError);
  EXPECT_TRUE(first == last);
  EXPECT_EQ(alive.load(), 0);
}

TEST(OrvCapabilityStorage, FirstRegistrationWins) {
  const OrvCapabilityPtr first(new Counted());
  const OrvCapabilityPtr second(new Counted());
  {
    OrvCapabilityStorage storage;
    EXPECT_TRUE(storage.registerCapability("sba", first) == orvNoError);
    EXPECT_TRUE(storage.registerCapability("sba", second) == orvNoError);
    // The two references are `first` and the storage's own. `second` stays at 1 because
    // registering a taken name returns no error but keeps nothing of the newcomer.
    EXPECT_EQ(first->refCount(), 2);
    EXPECT_EQ(second->refCount(), 1);
    OrvCapabilityPtr found;
    ASSERT_TRUE(storage.findCapability("sba", found) == orvNoError);
    EXPECT_EQ(found.get(), first.get());
    EXPECT_EQ(first->refCount(), 3);
  }
  // `found` and the storage have left scope and given back their references.
  EXPECT_EQ(first->refCount(), 1);
}

TEST(OrvCapabilityStorage, ANullCapabilityOccupiesItsName) {
  OrvCapabilityStorage storage;
  EXPECT_TRUE(storage.registerCapability("dust", OrvCapabilityPtr()) == orvNoError);
  const OrvCapabilityPtr later(new Counted());
  EXPECT_TRUE(storage.registerCapability("dust", later) == orvNoError);
  // Set to a real capability so that the null seen below must have been written by the lookup.
  OrvCapabilityPtr found = later;
  EXPECT_TRUE(storage.findCapability("dust", found) == orvNoError);
  EXPECT_TRUE(found.isNull());
}

TEST(OrvCapabilityStorage, WalkInByteOrder) {
  OrvCapabilityStorage storage;
  // Upper case sorts first ('S' is 0x53, 'Z' 0x5A, 'a' 0x61), and a prefix such as "sb" comes
  // before "sba".
  for (const char *name : {"sba", "Sba", "sb", "area", "Zeta"}) storage.registerCapability(name, new Counted());
  OrvCapabilityStorage::Position position;
  OrvCapabilityStorage::Position last;
  storage.begin(position);
  storage.end(last);
  std::vector<std::string> names;
  for (; position != last; ++position) {
    names.push_back(position->first);
    EXPECT_FALSE(position->second.isNull());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Sba", "Zeta", "area", "sb", "sba"}));
}

TEST(OrvCapabilityStorage, EightThreadsFindingThenRegisteringLeaveOne) {
  {
    OrvCapabilityStorage storage;
    std::vector<std::thread> threads;
    std::vector<const OrvCapability *> seen(8, nullptr);
    for (int t = 0; t < 8; ++t) {
      threads.emplace_back([&storage, &seen, t] {
        OrvCapabilityPtr capability;
        storage.findCapability("flesh", capability);
        // Several threads can get null before one has registered, and each of those offers its own
        // object. The losing objects die with their temporary pointers, and the second lookup
        // gives every thread the winner.
        if (capability.isNull()) storage.registerCapability("flesh", new Counted());
        storage.findCapability("flesh", capability);
        seen[t] = capability.get();
      });
    }
    // Joining orders the writes to `seen` before the reads below. The threads write separate
    // elements, so they need no lock among themselves.
    for (std::thread &thread : threads) thread.join();
    for (const OrvCapability *capability : seen) EXPECT_EQ(capability, seen[0]);
    EXPECT_NE(seen[0], nullptr);
    EXPECT_EQ(alive.load(), 1);
  }
  EXPECT_EQ(alive.load(), 0);
}

}  // namespace orv_capability_storage_test
