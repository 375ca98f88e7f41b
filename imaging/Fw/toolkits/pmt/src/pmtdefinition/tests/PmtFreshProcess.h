// Runs a test body in a child process of its own, so that it starts from
// empty process-wide dictionaries however the suite is run; the child's
// failed checks are written to its standard error, which the parent shows,
// and fail the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

inline void pmtExitWithResult() {
  const ::testing::TestResult *result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
  for (int i = 0; i < result->total_part_count(); ++i) {
    const ::testing::TestPartResult &part = result->GetTestPartResult(i);
    if (part.failed())
      std::fprintf(stderr, "%s:%d: %s\n", part.file_name() ? part.file_name() : "?", part.line_number(), part.message());
  }
  std::exit(result->Failed() ? 1 : 0);
}

inline void pmtInFreshProcess(const std::function<void()> &body) {
  EXPECT_EXIT(
      {
        body();
        pmtExitWithResult();
      },
      ::testing::ExitedWithCode(0), "");
}
