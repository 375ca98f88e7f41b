// A process-wide object made on first use and kept for the life of the
// process.
//
// The holder is constant-initialised and trivially destructible, so it needs
// no start-up or exit code: routines of the library that run without the
// DLL's start-up (in the emulated process) find it as zero and make the
// object themselves. Two threads that make it at once both construct one;
// the loser deletes its own.
#pragma once

#include <atomic>

template <class T>
class DroskProcessWide {
 public:
  constexpr DroskProcessWide() noexcept = default;
  DroskProcessWide(const DroskProcessWide &) = delete;
  DroskProcessWide &operator=(const DroskProcessWide &) = delete;

  T &get() {
    T *object = object_.load(std::memory_order_acquire);
    if (object != nullptr) return *object;
    T *made = new T();
    if (object_.compare_exchange_strong(object, made, std::memory_order_acq_rel)) return *made;
    delete made;
    return *object;
  }

 private:
  std::atomic<T *> object_{nullptr};
};
