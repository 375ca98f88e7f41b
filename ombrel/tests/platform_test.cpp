// The platform layer and the timing line.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "ombrel_api.h"
#include "ombrel_frames.h"
#include "platform/ombrel_platform.h"
#include "platform/ombrel_platform_testing.h"

namespace ombrel {
namespace {

TEST(OmbrelPlatform, ThreadRunsItsRoutineBeforeWaitReturns) {
  std::atomic<int> value{0};
  platform::Thread thread;
  ASSERT_TRUE(thread.start(
      [](void *arg) -> uint32_t {
        static_cast<std::atomic<int> *>(arg)->store(42);
        return 0;
      },
      &value));
  // `value` lives on this stack frame, so the wait also keeps it alive for as long as the routine
  // may write to it.
  thread.wait();
  EXPECT_EQ(value.load(), 42);
}

TEST(OmbrelPlatform, LockExcludesOtherThreads) {
  struct Shared {
    platform::Lock lock;
    long counter = 0;
  } shared;
  // The counter is a plain `long`, so the lock alone keeps the two threads' increments from being
  // lost. The guard is taken anew in each round, which gives the threads many chances to
  // interleave.
  auto bump = [](void *arg) -> uint32_t {
    auto *s = static_cast<Shared *>(arg);
    for (int i = 0; i < 100000; ++i) {
      platform::LockGuard guard(s->lock);
      ++s->counter;
    }
    return 0;
  };
  platform::Thread a, b;
  ASSERT_TRUE(a.start(bump, &shared));
  ASSERT_TRUE(b.start(bump, &shared));
  a.wait();
  b.wait();
  EXPECT_EQ(shared.counter, 200000);
}

TEST(OmbrelPlatform, ThreadLocalSlotIsPerThread) {
  platform::ThreadLocalSlot slot;
  EXPECT_EQ(slot.get(), nullptr);
  int mine = 1;
  slot.set(&mine);
  struct Probe {
    platform::ThreadLocalSlot *slot;
    // Starts as a non-null marker, so finding null afterwards proves that the thread really read
    // an empty slot.
    void *seen = reinterpret_cast<void *>(1);
  } probe{&slot};
  platform::Thread thread;
  ASSERT_TRUE(thread.start(
      [](void *arg) -> uint32_t {
        auto *p = static_cast<Probe *>(arg);
        p->seen = p->slot->get();
        int other = 2;
        // Sets a different pointer in the second thread; the last check shows that the first
        // thread's value was not replaced.
        p->slot->set(&other);
        return 0;
      },
      &probe));
  thread.wait();
  EXPECT_EQ(probe.seen, nullptr);
  EXPECT_EQ(slot.get(), &mine);
}

TEST(OmbrelPlatform, ZeroedAllocation) {
  auto *bytes = static_cast<unsigned char *>(platform::allocate_zeroed(4096));
  ASSERT_NE(bytes, nullptr);
  for (int i = 0; i < 4096; ++i) ASSERT_EQ(bytes[i], 0);
  platform::release(bytes);
}

struct LineCase {
  uint32_t ticks;
  int32_t width, height;
  const char *line;
};

class TimingLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(TimingLine, WritesSecondsAndRateWithTwoDecimals) {
  const LineCase &c = GetParam();
  char buffer[96];
  // The text is rebuilt from the returned length, so a wrong length fails the comparison as well.
  const std::size_t length = format_timing_line(buffer, sizeof buffer, c.ticks, c.width, c.height);
  EXPECT_EQ(std::string(buffer, length), c.line);
}

// The rate uses the unrounded time: 12,000,000 pixels in 1.234 s give 9724473.26, though the line
// shows 1.23. Zero ticks must print a rate of 0.00 instead of dividing by zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimingLine,
    ::testing::Values(LineCase{10, 100, 100, "\n Total secs=0.01, 1000000.00 pixels/sec\n"},
                      LineCase{40, 300, 200, "\n Total secs=0.04, 1500000.00 pixels/sec\n"},
                      LineCase{1234, 4000, 3000, "\n Total secs=1.23, 9724473.26 pixels/sec\n"},
                      LineCase{0, 10, 10, "\n Total secs=0.00, 0.00 pixels/sec\n"},
                      LineCase{3000, 7, 3, "\n Total secs=3.00, 7.00 pixels/sec\n"}));

TEST(OmbrelPlatform, TimingLineIsCutToTheBuffer) {
  char buffer[8];
  const std::size_t length = format_timing_line(buffer, sizeof buffer, 10, 100, 100);
  // Seven characters fit in eight bytes because the last holds the terminator, which the next
  // check relies on.
  EXPECT_EQ(length, 7u);
  EXPECT_EQ(std::string(buffer), "\n Total");
}

// Scripted clock: each frame reads the tick twice (record checked, frame done).
uint32_t scripted_ticks() {
  static const uint32_t script[] = {1000, 1010, 5000, 5030};
  static std::atomic<int> next{0};
  // The index wraps after four reads, enough for two frames. Any extra tick read inside `process`
  // would shift the script and change the printed times.
  return script[next++ % 4];
}

TEST(OmbrelPlatform, ProcessPrintsTheSummedCorrectionTime) {
  testing::Frame frame(testing::FrameSpec{40, 16});
  OmbrelEngine *engine = begin(101, testing::static_record());
  ASSERT_NE(engine, nullptr);
  // Installed after `begin`, so the script starts with the first frame.
  platform::set_tick_source_for_testing(scripted_ticks);
  ::testing::internal::CaptureStdout();
  process(engine, testing::dynamic_record(40, 16), frame.planes());
  process(engine, testing::dynamic_record(40, 16), frame.planes());
  const std::string out = ::testing::internal::GetCapturedStdout();
  platform::set_tick_source_for_testing(nullptr);
  end(engine);
  // The time adds up over frames but the pixels do not: the first line is 640 / 0.010 s = 64000,
  // the second 640 / (0.010 + 0.030) s = 16000.
  EXPECT_EQ(out,
            "\n Total secs=0.01, 64000.00 pixels/sec\n"
            "\n Total secs=0.04, 16000.00 pixels/sec\n");
}

}  // namespace
}  // namespace ombrel
