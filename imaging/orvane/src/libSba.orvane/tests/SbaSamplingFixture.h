// A frame of three 16-bit planes and the records the sampling step takes,
// with the values both callers pass (centred grid, no correction).
#pragma once

#include <cstdint>
#include <vector>

#include "SbaEntries.h"

namespace sba_testing {

struct SamplingRun {
  std::int32_t columns, rows;
  std::vector<std::uint16_t> r, g, b;
  std::vector<std::int16_t> planes = std::vector<std::int16_t>(8 * 864, 0x5A5A);
  SbaChannelStats stats{};
  SbaSampleGrid grid{};
  std::int16_t target[3] = {0, 0, 0}, reference[3] = {0, 0, 0}, offsets[3] = {0, 0, 0}, floor[3] = {0, 0, 0};
  std::int32_t flags = 0, wantHue = 0, wantSaturation = 0;
  const std::int16_t *tables = nullptr;

  SamplingRun(std::int32_t w, std::int32_t h, std::uint16_t value = 0)
      : columns(w), rows(h), r(w * h, value), g(w * h, value), b(w * h, value) {
    grid = {rows, columns, kSbaCentredMargin, kSbaCentredMargin, 99999, 99999, 24, 36, 99999, 99999, 0};
  }

  std::int32_t run() {
    const SbaImage image{0, r.data(), g.data(), b.data()};
    const SbaAdjust adjust{0, target, 0, tables};
    std::int16_t *base = planes.data();
    return createAlgData(&image, &base, wantHue, wantSaturation, &stats, &grid, &adjust, reference, offsets, flags, 0,
                         floor);
  }
  std::int16_t plane(int k, int cell) const { return planes[k * 864 + cell]; }
};

}  // namespace sba_testing
