/*
 * Sizes three integer or float planes and clears them in parallel chunks. Both constructors form
 * the pixel count through an overflow check before any plane is sized, then share one clearing
 * helper.
 */
#include "ebp_planes.h"

#include <algorithm>
#include <limits>

#include "ebp_parallel.h"
#include "failure.h"

namespace korvel {
namespace {

std::uint64_t pixel_count(std::uint64_t width, std::uint64_t height) {
  // Dividing the limit by the height tests the product before it can wrap; a zero height passes
  // first, so nothing is divided by zero.
  KORVEL_CHECK(height == 0 || width <= std::numeric_limits<std::uint64_t>::max() / height);
  return width * height;
}

template <typename T>
void zero_planes(std::array<EbpPlane<T>, 3> &planes, std::uint64_t pixels) {
  for (auto &plane : planes) {
    // Elements added here are indeterminate under the plane allocator; the fill below makes them
    // zero.
    plane.resize(static_cast<std::size_t>(pixels));
    ebp_for_ranges(plane.size(), kEbpChunkPixels, [&](std::size_t i0, std::size_t i1) {
      std::fill(plane.begin() + static_cast<std::ptrdiff_t>(i0), plane.begin() + static_cast<std::ptrdiff_t>(i1), T{});
    });
  }
}

}  // namespace

EbpIntPlanes ebp_int_planes_new(std::uint64_t width, std::uint64_t height) {
  EbpIntPlanes p;
  p.pixels = pixel_count(width, height);
  p.width = width;
  p.height = height;
  zero_planes(p.planes, p.pixels);
  return p;
}

EbpFloatPlanes ebp_float_planes_new(std::uint64_t width, std::uint64_t height) {
  EbpFloatPlanes p;
  p.pixels = pixel_count(width, height);
  p.width = width;
  p.height = height;
  zero_planes(p.planes, p.pixels);
  return p;
}

}  // namespace korvel
