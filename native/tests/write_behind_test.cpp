#include "write_behind.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace korvel {
namespace {

// Every job handed over from several workers runs once, with one writer and
// with more, and finish() returns once all have run.
TEST(WriteBehind, EveryJobHandedOverRunsOnce) {
  for (const std::size_t writers : {1u, 3u}) {
    SCOPED_TRACE("writers " + std::to_string(writers));
    constexpr std::size_t kWorkers = 4, kJobs = 25;
    std::vector<std::atomic<int>> runs(kWorkers * kJobs);
    WriteBehind writing(writers);
    {
      std::vector<std::jthread> workers;
      for (std::size_t w = 0; w < kWorkers; ++w)
        workers.emplace_back([&, w] {
          for (std::size_t j = 0; j < kJobs; ++j) writing.hand_over([&runs, at = w * kJobs + j] { ++runs[at]; });
        });
    }
    writing.finish();
    for (std::size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i].load(), 1) << "job " << i;
    EXPECT_FALSE(writing.failed());
  }
}

// The first failure is told and rethrown; a job a writer takes after it is
// dropped unrun (one writer takes the jobs in the order handed over).
TEST(WriteBehind, AFailureStopsTheJobsAfterItAndIsRethrown) {
  WriteBehind writing(1);
  bool later_ran = false;
  writing.hand_over([] { throw std::runtime_error("disk full"); });
  writing.hand_over([&] { later_ran = true; });
  try {
    writing.finish();
    ADD_FAILURE() << "no failure";
  } catch (const std::runtime_error &failure) {
    EXPECT_STREQ(failure.what(), "disk full");
  }
  EXPECT_TRUE(writing.failed());
  EXPECT_FALSE(later_ran);
}

}  // namespace
}  // namespace korvel
