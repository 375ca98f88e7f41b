// What a run of a reader takes from the heap, for the mutation harness
// (mutation_harness.h) to hold each mutant to a memory bound.
//
// Under AddressSanitizer every allocation and release of every thread is
// counted through the sanitizer's allocator hooks, so that a run's peak is
// exact however briefly it held the memory: a reader that allocates and
// clears gigabytes before it refuses a file is seen even when it is quick.
// Elsewhere the process's resident memory stands in, as sampled by the
// harness's watchdog: a loose measure that sees only what stays a while.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <fstream>

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define KORVEL_MUTATION_HEAP_EXACT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVEL_MUTATION_HEAP_EXACT 1
#endif
#endif

#ifdef KORVEL_MUTATION_HEAP_EXACT
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void *, std::size_t),
                                              void (*free_hook)(const volatile void *));
std::size_t __sanitizer_get_allocated_size(const volatile void *p);
}
#endif

namespace korvel::testing {

class MutationHeap {
 public:
  // True when the figures are the allocator's own, not resident memory.
  static constexpr bool exact() {
#ifdef KORVEL_MUTATION_HEAP_EXACT
    return true;
#else
    return false;
#endif
  }

  // The bytes in use now: allocated and not released, or resident.
  static std::int64_t inUse() {
#ifdef KORVEL_MUTATION_HEAP_EXACT
    install();
    return state().live.load(std::memory_order_relaxed);
#else
    return residentBytes();
#endif
  }

  // Starts a run: its peak is counted from what is in use now.
  static void startRun() { state().peak.store(inUse(), std::memory_order_relaxed); }

  // The most in use since the run started. Without the allocator's figures
  // it is the most resident memory of the samples taken by `sample`.
  static std::int64_t peak() { return state().peak.load(std::memory_order_relaxed); }

  // Takes a sample of resident memory into the peak (a no-op where the
  // allocator's figures are counted).
  static void sample() {
    if (!exact()) raise(residentBytes());
  }

  // The process's resident memory in bytes.
  static std::int64_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::int64_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * static_cast<std::int64_t>(sysconf(_SC_PAGESIZE));
  }

 private:
  struct State {
    std::atomic<std::int64_t> live{0}, peak{0};
  };
  // Never destroyed: threads may allocate while the program ends.
  static State &state() {
    static State *const s = new State;
    return *s;
  }
  static void raise(std::int64_t value) {
    std::atomic<std::int64_t> &peak = state().peak;
    std::int64_t seen = peak.load(std::memory_order_relaxed);
    while (value > seen && !peak.compare_exchange_weak(seen, value, std::memory_order_relaxed)) {
    }
  }
#ifdef KORVEL_MUTATION_HEAP_EXACT
  // Counting starts at the first question: what was allocated before is
  // not counted, and its release makes `live` fall below zero by as much,
  // which leaves every difference true.
  static void install() {
    static const bool installed = [] {
      state();
      return __sanitizer_install_malloc_and_free_hooks(&allocated, &released) != 0;
    }();
    (void)installed;
  }
  static void allocated(const volatile void *, std::size_t size) {
    State &s = state();
    raise(s.live.fetch_add(static_cast<std::int64_t>(size), std::memory_order_relaxed) +
          static_cast<std::int64_t>(size));
  }
  static void released(const volatile void *pointer) {
    if (pointer == nullptr) return;
    state().live.fetch_sub(static_cast<std::int64_t>(__sanitizer_get_allocated_size(pointer)),
                           std::memory_order_relaxed);
  }
#endif
};

}  // namespace korvel::testing
