// The process-wide holder: one object, made on first use inside the holder
// itself (never on the heap), again after a construction that threw, and
// once however many threads ask first.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <thread>
#include <vector>

#include "DroskProcessWide.h"

namespace drosk_process_wide_test {

// Counts successful constructions and fails on request. failuresLeft goes down before the throw,
// so a value of 1 makes the first attempt throw and lets the second succeed; made is raised past
// the throw and leaves failed attempts out.
struct Counted {
  static std::atomic<int> made;
  static std::atomic<int> failuresLeft;
  Counted() {
    if (failuresLeft.load() > 0) {
      --failuresLeft;
      throw std::runtime_error("not yet");
    }
    ++made;
  }
  int value = 42;
};
std::atomic<int> Counted::made{0};
std::atomic<int> Counted::failuresLeft{0};

TEST(DroskProcessWide, OneObjectInsideTheHolder) {
  Counted::made = 0;
  // Static to this test, so the other tests have holders of their own. The counters belong to
  // Counted and are shared, hence the reset above.
  static DroskProcessWide<Counted> holder;
  Counted &first = holder.get();
  EXPECT_EQ(&holder.get(), &first);
  EXPECT_EQ(first.value, 42);
  EXPECT_EQ(Counted::made.load(), 1);
  const auto at = reinterpret_cast<std::uintptr_t>(&first);
  const auto begin = reinterpret_cast<std::uintptr_t>(&holder);
  EXPECT_GE(at, begin);
  // Start and end of the object both lie within the holder's bytes, which rules out a separate
  // allocation.
  EXPECT_LE(at + sizeof(Counted), begin + sizeof holder);
}

TEST(DroskProcessWide, AConstructionThatThrowsIsTriedAgain) {
  Counted::made = 0;
  Counted::failuresLeft = 1;
  static DroskProcessWide<Counted> holder;
  EXPECT_THROW(holder.get(), std::runtime_error);
  EXPECT_EQ(holder.get().value, 42);
  EXPECT_EQ(Counted::made.load(), 1);
}

TEST(DroskProcessWide, ManyThreadsAskingFirstGetOneObject) {
  Counted::made = 0;
  static DroskProcessWide<Counted> holder;
  std::vector<Counted *> seen(8, nullptr);
  std::vector<std::thread> threads;
  // The vector already has its full size and each thread writes its own element, so no lock is
  // needed. The index is captured by value because the loop goes on changing it.
  for (std::size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&, i] { seen[i] = &holder.get(); });
  for (std::thread &t : threads) t.join();
  EXPECT_EQ(Counted::made.load(), 1);
  for (Counted *one : seen) EXPECT_EQ(one, seen[0]);
}

}  // namespace drosk_process_wide_test
