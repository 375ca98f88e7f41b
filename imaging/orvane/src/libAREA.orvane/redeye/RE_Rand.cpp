#include "RE_Rand.h"

#include <atomic>

namespace RE_Rand_file {

// Constant-initialised (constexpr constructor), so loading the DLL runs no constructor for it.
std::atomic<std::uint32_t> state{RE_Rand::kFirstState};

}  // namespace RE_Rand_file

std::int32_t RE_Rand::Next() {
  std::uint32_t old = RE_Rand_file::state.load(std::memory_order_relaxed);
  // Concurrent draws never share a value: the exchange only succeeds on the
  // state this draw read.
  while (!RE_Rand_file::state.compare_exchange_weak(old, Step(old), std::memory_order_relaxed)) {
  }
  return Value(old);
}

std::uint32_t RE_Rand::State() { return RE_Rand_file::state.load(std::memory_order_relaxed); }

std::uint32_t RE_Rand::Advance(std::uint32_t state, std::uint64_t n) {
  // Jump by squaring the affine step, so a test can skip millions of draws.
  std::uint32_t multiplier = 214013u, increment = 2531011u;
  while (n != 0) {
    if ((n & 1u) != 0) state = state * multiplier + increment;
    increment = increment * (multiplier + 1u);
    multiplier *= multiplier;
    n >>= 1;
  }
  return state;
}
