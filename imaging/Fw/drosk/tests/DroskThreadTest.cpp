// Thread objects: their own reference while they run, the handle table, the
// priority codes and a plain wait for their end.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <string>
#include <stdexcept>
#include <vector>

#include "DroskError.h"
#include "DroskPlatform.h"
#include "DroskSmartPtr.h"
#include "DroskThread.h"
#include "addressSpaceInUse.h"
#include "waitForThread.h"

namespace drosk_thread_test {

// Tells its id, then runs until the test opens its gate; says when it goes.
class GatedThread : public DroskThread<DroskMutex> {
 public:
  GatedThread(std::atomic<bool> &gone_, std::shared_future<void> gate_) : gone(gone_), gate(std::move(gate_)) {}
  ~GatedThread() override { gone = true; }
  void run() override {
    runningId = drosk_platform::Thread::currentId();
    started.set_value();
    gate.wait();
  }

  std::atomic<bool> &gone;
  std::shared_future<void> gate;
  std::promise<void> started;
  std::uint32_t runningId = 0;
};

TEST(DroskThread, RunsOnItsOwnThreadAndOutlivesItsHolders) {
  std::atomic<bool> gone{false};
  std::promise<void> open;
  auto *thread = new GatedThread(gone, open.get_future().share());
  std::future<void> started = thread->started.get_future();
  DroskSmartPtr<GatedThread> holder(thread);
  EXPECT_EQ(thread->getState(), GatedThread::Created);
  EXPECT_EQ(thread->getThreadId(), 0u);
  EXPECT_FALSE(thread->setPriority(0));  // not running

  thread->start();
  started.wait();
  EXPECT_EQ(thread->getState(), GatedThread::Running);
  EXPECT_TRUE(thread->getError().isNull());
  const std::uint32_t id = thread->getThreadId();
  EXPECT_EQ(id, thread->runningId);
  EXPECT_NE(id, drosk_platform::Thread::currentId());
  EXPECT_EQ(thread->refCount(), 2);  // the holder and the thread

  holder.release();
  EXPECT_FALSE(gone);  // the running thread still holds it
  open.set_value();
  EXPECT_TRUE(waitForThread(id));
  EXPECT_TRUE(gone);
  EXPECT_TRUE(waitForThread(id));  // out of the table: answered at once
}

int niceOf(std::uint32_t id) { return getpriority(PRIO_PROCESS, static_cast<id_t>(id)); }

TEST(DroskThread, PriorityCodesOfARunningThread) {
  std::atomic<bool> gone{false};
  std::promise<void> open;
  const DroskSmartPtr<GatedThread> thread(new GatedThread(gone, open.get_future().share()));
  std::future<void> started = thread->started.get_future();
  thread->start();
  started.wait();
  const std::uint32_t id = thread->getThreadId();
  const int before = niceOf(id);
  for (const int code : {3, -3, 7}) EXPECT_FALSE(thread->setPriority(code)) << code;
  EXPECT_EQ(niceOf(id), before);
  // Lowering is granted to every process: the lowest is ten nice steps below
  // the process's own priority, at the end of the nice range at most.
  const int base = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
  EXPECT_TRUE(thread->setPriority(-2));
  EXPECT_EQ(niceOf(id), std::min(base + 10, 19));
  // A raise is the system's to grant.
  const bool raised = thread->setPriority(2);
  EXPECT_EQ(niceOf(id), raised ? std::max(base - 10, -20) : std::min(base + 10, 19));
  open.set_value();
  EXPECT_TRUE(waitForThread(id));
  EXPECT_FALSE(thread->setPriority(0));  // ended
  EXPECT_EQ(thread->getState(), GatedThread::Ended);
}

class ThrowingThread : public DroskThread<DroskMutex> {
 public:
  explicit ThrowingThread(bool drosk_) : drosk(drosk_) {}
  void run() override {
    if (drosk) throw DroskError("TEST", 5, "DroskThreadTest", 1);
    throw 42;
  }
  bool drosk;
};

TEST(DroskThread, AnEscapingExceptionEndsOnlyTheThread) {
  for (const bool drosk : {true, false}) {
    const DroskSmartPtr<ThrowingThread> thread(new ThrowingThread(drosk));
    thread->start();
    EXPECT_TRUE(waitForThread(thread->getThreadId()));
    EXPECT_EQ(thread->getState(), ThrowingThread::Ended);
    EXPECT_TRUE(thread->getError().isNull());
  }
}

class CountingThread : public DroskThread<DroskMutex> {
 public:
  explicit CountingThread(std::atomic<int> &count_) : count(count_) {}
  void run() override { count.fetch_add(1); }
  std::atomic<int> &count;
};

TEST(DroskThread, EightThreadsWithoutHoldersAllRunAndGo) {
  std::atomic<int> count{0};
  std::vector<std::uint32_t> ids;
  for (int i = 0; i < 8; ++i) {
    auto *thread = new CountingThread(count);
    DroskSmartPtr<CountingThread> holder(thread);
    thread->start();
    ids.push_back(thread->getThreadId());
  }  // each holder goes at once; the threads free themselves
  for (const std::uint32_t id : ids) EXPECT_TRUE(waitForThread(id));
  EXPECT_EQ(count.load(), 8);
}

// Starts a thread with room for small allocations but not for a new
// thread's stack, and tells what became of it on standard error.
void startWithoutRoomForAStack() {
  std::atomic<int> count{0};
  auto *thread = new CountingThread(count);
  const DroskSmartPtr<CountingThread> holder(thread);
  rlimit old{};
  getrlimit(RLIMIT_AS, &old);
  rlimit capped = old;
  capped.rlim_cur = addressSpaceInUse() + 2 * 1024 * 1024;
  setrlimit(RLIMIT_AS, &capped);
  thread->start();
  setrlimit(RLIMIT_AS, &old);
  const DroskError *error = thread->getError().get();
  const bool refused = error != nullptr && thread->getState() == CountingThread::Ended &&
                       thread->getThreadId() == 0 && error->getComponent() == "DROSK" &&
                       (error->getCode() == EAGAIN || error->getCode() == ENOMEM) &&
                       std::string(error->getFileName()) == "DroskThread" && thread->refCount() == 1;
  thread->start();  // a thread object starts once
  std::fprintf(stderr, "%s", refused && thread->getState() == CountingThread::Ended ? "refused as told" : "not refused");
  std::exit(0);
}

// A process of its own: threads that ended before would leave their stacks
// cached for a new one.
TEST(DroskThread, AThreadTheSystemRefusesEndsWithItsError) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(startWithoutRoomForAStack(), ::testing::ExitedWithCode(0), "^refused as told$");
}

TEST(DroskThread, WaitingForAThreadNeverStartedAnswersAtOnce) {
  EXPECT_TRUE(waitForThread(0));
  EXPECT_TRUE(waitForThread(drosk_platform::Thread::currentId()));  // never entered in the table
}

}  // namespace drosk_thread_test
