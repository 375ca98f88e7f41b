// The generator's random numbers, made here rather than by the standard
// distributions, whose results differ between standard libraries: the same
// seed gives the same tables on every build.
#pragma once

#include <cmath>
#include <cstdint>

class FaceRandom {
 public:
  explicit FaceRandom(std::uint64_t seed) : state(seed) {}

  // splitmix64: small state, good enough spread for drawing pictures.
  std::uint64_t next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // In [0, 1).
  double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
  float uniform(double low, double high) { return static_cast<float>(low + (high - low) * unit()); }
  bool chance(double p) { return unit() < p; }
  std::int32_t below(std::int32_t n) { return static_cast<std::int32_t>(unit() * n); }
  // Box-Muller, one value per call.
  float normal(double sigma) {
    const double u1 = 1.0 - unit();
    const double u2 = unit();
    return static_cast<float>(sigma * std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2));
  }

 private:
  std::uint64_t state;
};
