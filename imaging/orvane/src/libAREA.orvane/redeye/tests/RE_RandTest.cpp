/*
 * Checks the generator both as pure functions on a caller's state, where Advance by n must equal n
 * calls of Step, and as one state shared by threads.
 */
#include "RE_Rand.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

namespace {

TEST(RE_RandTest, ClassicSequenceFromTheFirstState) {
  // The first values of the classic generator started at 1.
  std::uint32_t state = RE_Rand::kFirstState;
  const std::int32_t expected[] = {41, 18467, 6334, 26500, 19169};
  for (std::int32_t v : expected) {
    EXPECT_EQ(RE_Rand::Value(state), v);
    state = RE_Rand::Step(state);
  }
  EXPECT_EQ(RE_Rand::Advance(RE_Rand::kFirstState, 5), state);
  EXPECT_EQ(RE_Rand::Advance(state, 0), state);
}

TEST(RE_RandTest, DrawsFromSeveralThreadsEachAdvanceTheSequenceOnce) {
  // Other draws may already have moved the shared state, so the test counts from wherever it
  // stands.
  const std::uint32_t start = RE_Rand::State();
  constexpr int kThreads = 4, kDraws = 5000;
  std::vector<std::thread> threads;
  std::atomic<int> outOfRange{0};
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < kDraws; ++i) {
        const std::int32_t v = RE_Rand::Next();
        if (v < 0 || v > RE_Rand::kMax) ++outOfRange;
      }
    });
  for (std::thread &t : threads) t.join();
  EXPECT_EQ(outOfRange.load(), 0);
  // Thread order is open, but a lost update would leave the state short of 20000 steps.
  EXPECT_EQ(RE_Rand::State(), RE_Rand::Advance(start, kThreads * kDraws));
}

}  // namespace
