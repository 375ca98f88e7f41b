// Writes the samples of a buffer's rectangle, pixel by pixel and band by
// band, where a guest entry hands its results back; false when they do not
// fit in what is left.
#pragma once

#include <cstdint>

#include "ImaRectBuffer.h"
#include "ImaSimpleDataOrg.h"

inline bool putSamples(ImaRectBuffer &buffer, std::uint8_t *&out, std::int64_t &left) {
  const ImaRect &rect = buffer.getRect();
  const auto *org = static_cast<const ImaSimpleDataOrg *>(buffer.getDataOrg().get());
  const std::int64_t total = static_cast<std::int64_t>(rect.width) * rect.height * org->numBands;
  if (total > left) return false;
  const std::uint8_t *data = buffer.data();
  for (std::int32_t y = 0; y < rect.height; ++y)
    for (std::int32_t x = 0; x < rect.width; ++x)
      for (std::int32_t b = 0; b < org->numBands; ++b) *out++ = data[org->offsetOf(x, y, b)];
  left -= total;
  return true;
}
