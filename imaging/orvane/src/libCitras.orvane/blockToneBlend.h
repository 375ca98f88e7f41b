// The blend of the block-average tone operations: where the table is
// looked up for a pixel of neutral value n whose smoothed neighbourhood
// mean is m and whose weight is w (0 to 100, percent of the way from n to
// m). All in 16-bit values as the pixel arithmetic has them: the
// difference n - m wraps to 16 bits, the share (w d + 50) / 100 truncates
// toward zero, and n minus it wraps again.
#pragma once

#include <cstdint>

inline std::int16_t blockToneBlend(std::int16_t n, std::int16_t m, std::uint8_t w) {
  const auto d = static_cast<std::int16_t>(n - m);
  const std::int32_t q = (static_cast<std::int32_t>(w) * d + 50) / 100;
  return static_cast<std::int16_t>(n - q);
}

// A table's entry for index z, z held inside the table's indexes first
// (first to first + count - 1): a blend outside the table takes its end.
inline std::int16_t blockToneLookup(const std::int16_t *entries, std::int32_t first, std::int32_t count,
                                    std::int32_t z) {
  const std::int32_t last = first + count - 1;
  const std::int32_t held = z < first ? first : z > last ? last : z;
  return entries[held - first];
}
