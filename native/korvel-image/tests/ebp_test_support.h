// Small fixtures shared by the EBP and Quorix 2.4 suites.
#pragma once

#include <tbb/task_arena.h>

#include <cstdint>
#include <random>
#include <vector>

#include "ebp_planes.h"

namespace korvel::ebp_testing {

// Runs fn inside an arena of `threads` workers and returns its result.
template <typename Fn>
auto in_arena(int threads, Fn &&fn) {
  tbb::task_arena arena(threads);
  return arena.execute(fn);
}

// Integer planes of 8-bit levels × 16 drawn from a fixed seed.
inline EbpIntPlanes random_int_planes(std::size_t width, std::size_t height, unsigned seed, int lo = 0,
                                      int hi = 255) {
  EbpIntPlanes p = ebp_int_planes_new(width, height);
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> level(lo, hi);
  for (auto &plane : p.planes)
    for (auto &s : plane) s = static_cast<std::int16_t>(level(rng) * 16);
  return p;
}

inline EbpFloatPlanes random_float_planes(std::size_t width, std::size_t height, unsigned seed, float lo = 0.0f,
                                          float hi = 255.0f) {
  EbpFloatPlanes p = ebp_float_planes_new(width, height);
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> value(lo, hi);
  for (auto &plane : p.planes)
    for (auto &s : plane) s = value(rng);
  return p;
}

// Integer planes where every pixel has the levels (r, g, b).
inline EbpIntPlanes uniform_int_planes(std::size_t width, std::size_t height, int r, int g, int b) {
  EbpIntPlanes p = ebp_int_planes_new(width, height);
  const int levels[3] = {r, g, b};
  for (std::size_t ch = 0; ch < 3; ++ch)
    for (auto &s : p.planes[ch]) s = static_cast<std::int16_t>(levels[ch] * 16);
  return p;
}

inline EbpFloatPlanes uniform_float_planes(std::size_t width, std::size_t height, float r, float g, float b) {
  EbpFloatPlanes p = ebp_float_planes_new(width, height);
  const float values[3] = {r, g, b};
  for (std::size_t ch = 0; ch < 3; ++ch)
    for (auto &s : p.planes[ch]) s = values[ch];
  return p;
}

template <typename Plane>
auto to_vector(const Plane &b) {
  return std::vector<typename Plane::value_type>(b.begin(), b.end());
}

}  // namespace korvel::ebp_testing
