// A synthetic colour negative as the roll exports take it: three
// band-interleaved density planes of a grey wedge with three grey patches
// (3 %, 18 %, 60 %), exposed by a number of stops from normal, each channel
// over its orange-mask density.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "PIPlanarImage.h"

namespace cn_testing {

// The film's mask densities per channel in code values; a frame's "dmin".
constexpr std::int16_t kMask[3] = {420, 760, 980};
// Film contrast in code values per decade of exposure.
constexpr double kCodesPerDecade = 650.0;

// Higher exposure, higher density.
struct Negative {
  Negative(std::int32_t width, std::int32_t height, double stops)
      : in(static_cast<std::size_t>(width) * height * 3), out(in.size(), -1), width(width), height(height) {
    for (std::int32_t y = 0; y < height; ++y)
      for (std::int32_t x = 0; x < width; ++x) {
        double reflectance = 0.02 + 0.9 * x / (width - 1.0);
        if (const int patch = patchAt(x, y); patch >= 0) reflectance = kPatches[patch];
        const double exposure = reflectance * std::pow(2.0, stops);
        for (int k = 0; k < 3; ++k) {
          const double code = kMask[k] + 1200.0 + kCodesPerDecade * std::log10(exposure / 0.18);
          in[k * plane() + static_cast<std::size_t>(y) * width + x] =
              static_cast<std::int16_t>(std::clamp(code, 0.0, 4095.0));
        }
      }
    std::memset(&record, 0, sizeof record);
    record.inPlanes = in.data();
    record.outPlanes = out.data();
    record.width = width;
    record.height = height;
    for (int k = 0; k < 3; ++k) record.dmin[k] = kMask[k];
    // The roll's statistics are kept per film product and generation.
    record.productCode = 1;
    record.genCode = 1;
  }
  static constexpr double kPatches[3] = {0.03, 0.18, 0.60};
  std::size_t plane() const { return static_cast<std::size_t>(width) * height; }
  // The patches sit in the middle row band, at a quarter, a half and three
  // quarters of the width.
  int patchAt(std::int32_t x, std::int32_t y) const {
    if (y < height * 2 / 5 || y >= height * 3 / 5) return -1;
    for (int p = 0; p < 3; ++p) {
      const std::int32_t centre = width * (p + 1) / 4;
      if (x >= centre - width / 16 && x < centre + width / 16) return p;
    }
    return -1;
  }
  // The largest difference between channel means over a patch's core.
  double spread(const std::vector<std::int16_t> &planes, int patch) const {
    double sum[3] = {0, 0, 0};
    int count = 0;
    const std::int32_t centre = width * (patch + 1) / 4;
    for (std::int32_t y = height * 9 / 20; y < height * 11 / 20; ++y)
      for (std::int32_t x = centre - width / 32; x < centre + width / 32; ++x, ++count)
        for (int k = 0; k < 3; ++k) sum[k] += planes[k * plane() + static_cast<std::size_t>(y) * width + x];
    const double mean[3] = {sum[0] / count, sum[1] / count, sum[2] / count};
    return *std::max_element(mean, mean + 3) - *std::min_element(mean, mean + 3);
  }
  std::vector<std::int16_t> in;
  std::vector<std::int16_t> out;
  std::int32_t width;
  std::int32_t height;
  PIPlanarImage record;
};

}  // namespace cn_testing
