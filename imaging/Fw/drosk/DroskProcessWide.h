// A process-wide object made on first use and kept for the life of the
// process.
//
// The holder is constant-initialised and trivially destructible, so it needs
// no start-up or exit code: routines of the library that run without the
// DLL's start-up (in the emulated process) find it as zero and make the
// object themselves. The object is built inside the holder, in the
// library's own static storage and never on the heap: a host that hands
// the emulated library its heap may take back what a call allocated (the
// stages rewind their heap after every frame), but not the library's data.
// Two threads that ask at once wait for the one that makes it; an object
// whose construction throws is made again on the next call.
#pragma once

#include <atomic>
#include <new>

template <class T>
class DroskProcessWide {
 public:
  constexpr DroskProcessWide() noexcept = default;
  DroskProcessWide(const DroskProcessWide &) = delete;
  DroskProcessWide &operator=(const DroskProcessWide &) = delete;

  T &get() {
    if (state_.load(std::memory_order_acquire) != kMade) make();
    return *std::launder(reinterpret_cast<T *>(storage_));
  }

 private:
  enum State : int { kUnmade, kMaking, kMade };

  void make() {
    int expected = kUnmade;
    if (state_.compare_exchange_strong(expected, kMaking, std::memory_order_acq_rel)) {
      try {
        new (storage_) T();
      } catch (...) {
        state_.store(kUnmade, std::memory_order_release);
        throw;
      }
      state_.store(kMade, std::memory_order_release);
      return;
    }
    // Another thread is making it (construction is short); the emulated
    // library has one thread and never waits here.
    while (state_.load(std::memory_order_acquire) != kMade)
      if (state_.load(std::memory_order_acquire) == kUnmade) return make();
  }

  std::atomic<int> state_{kUnmade};
  alignas(T) unsigned char storage_[sizeof(T)] = {};
};
