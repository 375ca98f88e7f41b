/*
 * Picks a whole shrink factor from a frame's longer side and averages each block of pixels into
 * one sample, leaving the input planes untouched.
 */
#include "ebp_measuring_scale.h"

#include <algorithm>

#include "ebp_parallel.h"

namespace korvel {

std::uint64_t ebp_measuring_factor(std::uint64_t width, std::uint64_t height) {
  const std::uint64_t side = std::max(width, height);
  // Rounds the division up: a side of 512 gives 1, 513 gives 2 and 1025 gives 3. The outer max
  // turns the 0 of an empty frame into 1.
  return std::max<std::uint64_t>((side + kEbpMeasuringSide - 1) / kEbpMeasuringSide, 1);
}

EbpIntPlanes ebp_shrink_planes(const EbpIntPlanes &planes, std::uint64_t factor) {
  if (factor <= 1 || factor > planes.width || factor > planes.height) return planes;
  const auto f = static_cast<std::size_t>(factor);
  const auto width = static_cast<std::size_t>(planes.width);
  const std::size_t out_width = width / f, out_height = static_cast<std::size_t>(planes.height) / f;
  EbpIntPlanes out = ebp_int_planes_new(out_width, out_height);
  const std::int64_t block = static_cast<std::int64_t>(f * f);
  for (std::size_t ch = 0; ch < 3; ++ch) {
    const std::int16_t *in = planes.planes[ch].data();
    std::int16_t *shrunk = out.planes[ch].data();
    // Work is split by output rows, so no two ranges write the same sample.
    ebp_for_rows(out_height, [&](std::size_t y0, std::size_t y1) {
      for (std::size_t y = y0; y < y1; ++y)
        for (std::size_t x = 0; x < out_width; ++x) {
          std::int64_t sum = 0;
          for (std::size_t dy = 0; dy < f; ++dy) {
            const std::int16_t *row = in + (y * f + dy) * width + x * f;
            for (std::size_t dx = 0; dx < f; ++dx) sum += row[dx];
          }
          // The block's mean in 8-bit levels, rounded half up, back on the 12-bit scale.
          const std::int64_t level = (sum + 8 * block) / (16 * block);
          // Samples are level × 16, so four samples summing to 100 give (100 + 32) / 64 = 2,
          // stored as 32.
          shrunk[y * out_width + x] = static_cast<std::int16_t>(std::clamp<std::int64_t>(level, 0, 255) * 16);
        }
    });
  }
  return out;
}

}  // namespace korvel
