// What the benchmarks of the whole-image tone and sharpening kernels share:
// a 16-bit RGB picture of soft gradients with a textured half, in 12-bit
// code values, and the process's peak resident memory.
#pragma once

#include <sys/resource.h>

#include <cstdint>

#include "DroskSmartPtr.h"
#include "ImaRectBuffer.h"

namespace benchmark_picture {

inline double residentMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

inline DroskSmartPtr<ImaRectBuffer> pictureOf(std::int32_t width, std::int32_t height) {
  DroskSmartPtr<ImaRectBuffer> picture(
      new ImaRectBuffer(width, height, 3, PixelInterleaved, ImaDataType(ImaDataType::Short)));
  auto *data = reinterpret_cast<std::int16_t *>(picture->data());
  std::uint32_t state = 12345;
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x) {
      state = state * 1664525u + 1013904223u;
      const std::int32_t base = x < width / 2 ? 600 + y / 2 : 3400 - x / 4;
      for (std::int32_t band = 0; band < 3; ++band)
        *data++ = static_cast<std::int16_t>(base + band * 40 + static_cast<std::int32_t>(state >> 26));
    }
  return picture;
}

}  // namespace benchmark_picture
