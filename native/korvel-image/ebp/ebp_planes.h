// The planes and the result record of the EBP enhancement step.
//
// The step measures on a coarse copy of the frame (8-bit levels held as
// level × 16 in signed 16-bit planes) and renders on a fine copy (32-bit float
// planes on the 0..255 scale). Both copies are planar: red, green and blue
// each in a row-major plane of width × height samples.
#pragma once

#include <array>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "pixel_maps.h"

namespace korvel {

// The allocator of the step's planes: blocks from the process allocator whose
// elements are left uninitialised when a plane is sized, because every pass
// writes each element of its output. The pages are then first touched by the
// parallel writers instead of by a serial clear on the calling thread.
template <typename T>
struct EbpPlaneAllocator : ProcessAllocator<T> {
  using value_type = T;
  template <typename U>
  struct rebind {
    using other = EbpPlaneAllocator<U>;
  };

  EbpPlaneAllocator() noexcept = default;
  template <typename U>
  EbpPlaneAllocator(const EbpPlaneAllocator<U> &) noexcept {}

  template <typename U>
  void construct(U *p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void *>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U *p, Args &&...args) {
    ::new (static_cast<void *>(p)) U(std::forward<Args>(args)...);
  }
  template <typename U>
  bool operator==(const EbpPlaneAllocator<U> &) const noexcept {
    return true;
  }
};

// A row-major plane of the step; sized planes hold indeterminate values until
// written (use assign(n, v) for a filled one).
template <typename T>
using EbpPlane = std::vector<T, EbpPlaneAllocator<T>>;

// Three signed 16-bit planes R, G, B; every sample is an 8-bit level v stored
// as v × 16 on the 12-bit scale.
struct EbpIntPlanes {
  std::array<EbpPlane<std::int16_t>, 3> planes;
  std::uint64_t pixels = 0;
  std::uint64_t width = 0;
  std::uint64_t height = 0;
};

// Three 32-bit float planes R, G, B on the 0..255 scale, not rounded.
struct EbpFloatPlanes {
  std::array<EbpPlane<float>, 3> planes;
  std::uint64_t pixels = 0;
  std::uint64_t width = 0;
  std::uint64_t height = 0;
};

// What the analysis found; it drives the rendering of the float planes.
// dark16 .. upper_slope hold values only when curve_applied is 1.
struct EbpAnalysis {
  std::uint64_t curve_applied = 0;
  double dark16 = 0.0;
  double light16 = 0.0;
  double dark_out16 = 0.0;
  double light_out16 = 0.0;
  double mid_slope = 0.0;
  double upper_slope = 0.0;
  double curve_slope = 1.0;
  double contrast_gain = 1.0;
  double gain_r = 1.0;
  double gain_g = 1.0;
  double gain_b = 1.0;
  std::int32_t black_r = 0;
  std::int32_t black_g = 0;
  std::int32_t black_b = 0;
  std::int32_t white_r = 0;
  std::int32_t white_g = 0;
  std::int32_t white_b = 0;
  std::int32_t dark = 0;
  std::int32_t light = 0;
  std::int32_t offset_r = 0;
  std::int32_t offset_g = 0;
  std::int32_t offset_b = 0;
  double gamma = 1.0;
  double noise = 0.0;
  double mean_level = 0.0;

  double gain(std::size_t channel) const { return channel == 0 ? gain_r : channel == 1 ? gain_g : gain_b; }
  std::int32_t offset(std::size_t channel) const {
    return channel == 0 ? offset_r : channel == 1 ? offset_g : offset_b;
  }
};

// Zero-filled planes of width × height (cleared in parallel).
EbpIntPlanes ebp_int_planes_new(std::uint64_t width, std::uint64_t height);
EbpFloatPlanes ebp_float_planes_new(std::uint64_t width, std::uint64_t height);

// A 256-bin histogram of 8-bit levels.
using EbpHistogram = std::array<std::uint64_t, 256>;

}  // namespace korvel
