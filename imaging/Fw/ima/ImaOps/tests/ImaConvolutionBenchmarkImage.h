// The benchmarks' input: width x height x bands signed 16-bit samples of a
// fixed pseudo-random sequence (12-bit values), pixels interleaved.
#pragma once

#include <cstdint>
#include <typeinfo>

#include "DroskSmartPtr.h"
#include "ImaRectBuffer.h"

inline DroskSmartPtr<ImaRectBuffer> convolutionBenchmarkImage(std::int32_t width, std::int32_t height,
                                                              std::int32_t bands) {
  DroskSmartPtr<ImaRectBuffer> buffer(
      new ImaRectBuffer(width, height, bands, PixelInterleaved, ImaDataType(typeid(short), sizeof(short))));
  auto *samples = reinterpret_cast<short *>(buffer->data());
  std::uint32_t state = 7;
  for (std::int64_t i = 0; i < static_cast<std::int64_t>(width) * height * bands; ++i) {
    state = state * 1664525u + 1013904223u;
    samples[i] = static_cast<short>(state >> 20);
  }
  return buffer;
}
