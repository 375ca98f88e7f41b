// The generator's own random numbers: a fixed 32-bit linear congruence, so
// the files come out the same bytes on every machine and library.
#pragma once

#include <cstdint>

class RedeyeRandom {
 public:
  explicit RedeyeRandom(std::uint32_t seed) : state_(seed) {}
  // Uniform in [0, 1).
  double uniform() {
    state_ = state_ * 1664525u + 1013904223u;
    return (state_ >> 8) * (1.0 / 16777216.0);
  }
  double between(double lo, double hi) { return lo + (hi - lo) * uniform(); }

 private:
  std::uint32_t state_;
};
