/*
 * Builds zero-filled integer or float plane sets, with the pixel count checked for overflow before
 * anything is allocated.
 */
#include "ebp_planes.h"

#include <limits>

#include "failure.h"

namespace korvel {
namespace {

std::uint64_t pixel_count(std::uint64_t width, std::uint64_t height) {
  KORVEL_CHECK(height == 0 || width <= std::numeric_limits<std::uint64_t>::max() / height);
  return width * height;
}

}  // namespace

EbpIntPlanes ebp_int_planes_new(std::uint64_t width, std::uint64_t height) {
  EbpIntPlanes p;
  p.pixels = pixel_count(width, height);
  p.width = width;
  p.height = height;
  // Naming the fill value makes assign write every sample, so the zeros do not depend on how the
  // allocator constructs elements.
  for (auto &plane : p.planes) plane.assign(p.pixels, 0);
  return p;
}

EbpFloatPlanes ebp_float_planes_new(std::uint64_t width, std::uint64_t height) {
  EbpFloatPlanes p;
  p.pixels = pixel_count(width, height);
  p.width = width;
  p.height = height;
  for (auto &plane : p.planes) plane.assign(p.pixels, 0.0f);
  return p;
}

}  // namespace korvel
