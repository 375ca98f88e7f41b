// The per-thread counter and its failures.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "DroskError.h"
#include "DroskPlatform.h"
#include "DroskTLSCounter.h"

namespace drosk_tls_counter_test {

TEST(DroskTLSCounter, EveryThreadHasItsOwnValueStartingAtZero) {
  DroskTLSCounter counter;
  EXPECT_EQ(counter.get(), 0);
  counter.set(5);
  // Neither -1 is an expected value, so a thread that never ran cannot pass.
  std::intptr_t seenFirst = -1, seenAfter = -1;
  std::thread other([&] {
    seenFirst = counter.get();
    counter.set(-9);
    seenAfter = counter.get();
  });
  // The join must come first: it makes the other thread's writes visible to the checks below.
  other.join();
  EXPECT_EQ(seenFirst, 0);
  EXPECT_EQ(seenAfter, -9);
  EXPECT_EQ(counter.get(), 5);
}

std::string textOf(const DroskError &error) {
  const std::string message = error.getMessage();
  // Without a line break, npos + 1 wraps to 0 and the whole message is returned.
  return message.substr(message.find('\n') + 1);
}

TEST(DroskTLSCounter, WithoutASlotEveryUseFails) {
  // Take every slot the system has, so the counter gets none.
  std::vector<std::uint32_t> taken;
  for (std::uint32_t slot = drosk_platform::allocateThreadLocalSlot(); slot != drosk_platform::kNoThreadLocalSlot;
       slot = drosk_platform::allocateThreadLocalSlot()) {
    taken.push_back(slot);
    // Bounds the loop on a system whose slots do not run out.
    ASSERT_LT(taken.size(), 100000u) << "slots never run out";
  }
  {
    // Construction succeeds even without a slot; only get and set throw.
    DroskTLSCounter counter;
    for (const bool reading : {true, false}) {
      try {
        if (reading)
          counter.get();
        else
          counter.set(1);
        ADD_FAILURE() << "a counter without a slot worked";
      } catch (const DroskError &error) {
        EXPECT_EQ(error.getComponent(), "DroskTLSCounter");
        // The code is 0 even though this is a failure, so the component and text identify it.
        EXPECT_EQ(error.getCode(), 0u);
        EXPECT_STREQ(error.getFileName(), "DroskTLSCounter");
        EXPECT_EQ(textOf(error), "Thread Local Storage Allocation Failure");
      }
    }
  }  // its destructor frees nothing
  // The slots go back only after the counter above is gone, and before the next one, which needs a
  // slot.
  for (const std::uint32_t slot : taken) drosk_platform::freeThreadLocalSlot(slot);
  DroskTLSCounter later;
  later.set(3);
  EXPECT_EQ(later.get(), 3);
}

}  // namespace drosk_tls_counter_test
