#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "ImaError.h"
#include "ImaICCInitializer.h"
#include "TamsorCms.h"
#include "addressSpaceInUse.h"

namespace ima_icc_initializer_test {

// Whether the library still knows the context.
bool contextAlive(JxHandle context) { return JxInitThread(context, 0, 0) == 0; }

TEST(ImaICCInitializer, NestedRegistrationCountsAndAnUnmatchedEndThrows) {
  ImaICCInitializer::initializeThread();
  const JxHandle context = ImaICCInitializer::getHandle();
  EXPECT_NE(context, 0u);
  ImaICCInitializer::initializeThread();
  EXPECT_EQ(ImaICCInitializer::sharedData().threadCounter.get(), 2);
  ImaICCInitializer::terminateThread();
  EXPECT_EQ(ImaICCInitializer::sharedData().threadCounter.get(), 1);
  EXPECT_EQ(ImaICCInitializer::context(), context);
  ImaICCInitializer::terminateThread();
  EXPECT_EQ(ImaICCInitializer::context(), 0u);
  EXPECT_FALSE(contextAlive(context));
  try {
    ImaICCInitializer::terminateThread();
    FAIL() << "a third end must throw";
  } catch (const ImaError &error) {
    EXPECT_EQ(error.getCode(), 10u);
    EXPECT_NE(std::string(error.getMessage()).find("mismatched call to terminate use of ICC library"),
              std::string::npos);
  }
  EXPECT_EQ(ImaICCInitializer::sharedData().useCount, 0);
}

// acquire, release, acquire starts the library twice and ends it between.
TEST(ImaICCInitializer, EachFirstUseStartsTheLibraryAfresh) {
  ImaICCInitializer::acquire();
  const JxHandle first = ImaICCInitializer::context();
  ASSERT_NE(first, 0u);
  EXPECT_TRUE(contextAlive(first));
  ImaICCInitializer::release();
  EXPECT_FALSE(contextAlive(first));
  EXPECT_EQ(ImaICCInitializer::context(), 0u);
  ImaICCInitializer::initialize();
  const JxHandle second = ImaICCInitializer::getHandle();
  EXPECT_NE(second, 0u);
  EXPECT_NE(second, first);
  ImaICCInitializer::terminate();
  EXPECT_FALSE(contextAlive(second));
  // A release without a use changes nothing.
  ImaICCInitializer::release();
  EXPECT_EQ(ImaICCInitializer::sharedData().useCount, 0);
}

TEST(ImaICCInitializer, ThreadsRegisterOnTheirOwnCounters) {
  ImaICCInitializer::acquire();
  std::vector<std::thread> threads;
  std::vector<int> nested(8, 0);
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([t, &nested] {
      for (int round = 0; round < 50; ++round) {
        ImaICCInitializer::initializeThread();
        ImaICCInitializer::initializeThread();
        if (ImaICCInitializer::sharedData().threadCounter.get() == 2) ++nested[t];
        ImaICCInitializer::terminateThread();
        ImaICCInitializer::terminateThread();
      }
    });
  for (std::thread &thread : threads) thread.join();
  for (int t = 0; t < 8; ++t) EXPECT_EQ(nested[t], 50) << t;
  EXPECT_EQ(ImaICCInitializer::sharedData().useCount, 1);
  EXPECT_EQ(ImaICCInitializer::sharedData().threadCounter.get(), 0);
  ImaICCInitializer::release();
  EXPECT_EQ(ImaICCInitializer::sharedData().useCount, 0);
}

// With no room for the initialiser thread's stack, the first use fails
// with the thread's error instead of waiting for a signal that never
// comes; the lock is free again and nothing is counted. Tells on standard
// error; an alarm ends a wait that never returns.
void acquireWithoutRoomForAThread() {
  ::alarm(20);
  ImaICCInitializer::sharedData();
  rlimit old{};
  getrlimit(RLIMIT_AS, &old);
  rlimit capped = old;
  capped.rlim_cur = addressSpaceInUse() + 2 * 1024 * 1024;
  setrlimit(RLIMIT_AS, &capped);
  bool refused = false;
  try {
    ImaICCInitializer::acquire();
  } catch (const DroskError &error) {
    refused = error.getComponent() == "DROSK" && std::string(error.getFileName()) == "DroskThread";
  }
  setrlimit(RLIMIT_AS, &old);
  const bool uncounted = ImaICCInitializer::sharedData().useCount == 0;
  // The lock is free: a later use starts the library.
  ImaICCInitializer::acquire();
  const bool started = ImaICCInitializer::context() != 0;
  ImaICCInitializer::release();
  std::fprintf(stderr, "%s", refused && uncounted && started ? "failed with the thread's error" : "not as told");
  std::exit(0);
}

// A process of its own, so that no cached stack serves the thread.
TEST(ImaICCInitializer, AThreadThatCannotStartFailsTheFirstUse) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(acquireWithoutRoomForAThread(), ::testing::ExitedWithCode(0), "^failed with the thread's error$");
}

}  // namespace ima_icc_initializer_test
