#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "ImaError.h"
#include "ImaICCInitializer.h"
#include "TamsorCms.h"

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

}  // namespace ima_icc_initializer_test
