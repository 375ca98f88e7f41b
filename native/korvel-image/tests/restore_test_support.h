// Small helpers shared by the restoration-step tests.
#pragma once

#include <tbb/task_arena.h>

#include <cstdint>
#include <random>
#include <vector>

namespace korvel::testing {

// Runs `fn` inside an arena of `threads` workers and returns what it returns.
template <typename Fn>
auto run_with_threads(int threads, Fn &&fn) {
  tbb::task_arena arena(threads);
  return arena.execute(fn);
}

// A tone curve of 4096 entries: round(f(i)) limited to 0..4095.
template <typename T, typename F>
std::vector<T> make_curve(F &&f) {
  std::vector<T> curve(4096);
  for (int i = 0; i < 4096; ++i) {
    double v = f(static_cast<double>(i));
    v = v < 0 ? 0 : (v > 4095 ? 4095 : v);
    curve[static_cast<std::size_t>(i)] = static_cast<T>(v + 0.5);
  }
  return curve;
}

// Reproducible uniform integers in lo..hi.
inline std::vector<std::int32_t> random_values(std::size_t n, std::int32_t lo, std::int32_t hi,
                                               unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<std::int32_t> dist(lo, hi);
  std::vector<std::int32_t> v(n);
  for (auto &x : v) x = dist(gen);
  return v;
}

}  // namespace korvel::testing
