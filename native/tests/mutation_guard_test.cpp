// The mutation harness's guard on memory: what a run holds at once is
// counted exactly under AddressSanitizer, however briefly it holds it, and a
// run past the bound is reported; the tally names the run that held the
// most. Without the sanitizer the guard samples resident memory, which a
// brief allocation escapes, so these checks need the sanitizer's figures.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "mutation_harness.h"

namespace korvel {
namespace {

using namespace korvel::testing;

// `bytes` allocated, written and released again, as a reader that clears a
// buffer it was told to make before it refuses its input.
void holdBriefly(std::size_t bytes) {
  const std::unique_ptr<char[]> buffer(new char[bytes]);
  std::memset(buffer.get(), 1, bytes);
  EXPECT_EQ(buffer[bytes - 1], 1);
}

TEST(MutationGuard, ABriefAllocationPastTheBoundFailsTheRun) {
  if (!MutationHeap::exact()) GTEST_SKIP() << "resident memory does not show brief allocations";
  MutationGuard guard(std::chrono::seconds(10), std::chrono::seconds(1), std::int64_t{8} << 20);
  EXPECT_TRUE(guard.run("within", 0, [] { holdBriefly(std::size_t{4} << 20); }));
  EXPECT_GE(guard.last().heapBytes, std::int64_t{4} << 20);
  EXPECT_LT(guard.last().heapBytes, std::int64_t{8} << 20);
  // Twice the bound: past it, short of what the watchdog ends the program
  // for.
  EXPECT_FALSE(guard.run("past", 0, [] { holdBriefly(std::size_t{16} << 20); }));
  EXPECT_GE(guard.last().heapBytes, std::int64_t{16} << 20);
}

TEST(MutationGuard, TheTallyNamesTheRunThatHeldTheMost) {
  if (!MutationHeap::exact()) GTEST_SKIP() << "resident memory does not show brief allocations";
  MutationGuard guard;
  MutationTally tally("sizes");
  const std::vector<Mutant> mutants = {{"small", std::string(1, '\1')}, {"large", std::string(1, '\6')},
                                       {"middle", std::string(1, '\3')}};
  readMutants(guard, tally, mutants, [](const Mutant &mutant) {
    holdBriefly(std::size_t(mutant.bytes[0]) << 20);
    return mutant.name != "middle";
  });
  EXPECT_EQ(tally.largestName, "large");
  EXPECT_GE(tally.largest.heapBytes, std::int64_t{6} << 20);
  EXPECT_EQ(tally.successes, 2u);
  EXPECT_EQ(tally.cleanErrors, 1u);
}

}  // namespace
}  // namespace korvel
