// The numbers of the makers' headers, read as the decoder reads them:
// most significant byte first (a CR3's boxes and its coding's headers, a
// compressed Fujifilm raw's coding header), or in the byte order its TIFF
// names (a Sony raw's tile offsets, which its loader reads from the data).
#pragma once

#include <cstdint>

namespace korvel {

// The unsigned number of `bytes` bytes (at most 4) from `at`.
inline std::uint32_t big_endian(const std::uint8_t *at, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | at[i];
  return v;
}

// The same, its most significant byte first or, unless
// `most_significant_first`, last.
inline std::uint32_t number_in_order(const std::uint8_t *at, int bytes, bool most_significant_first) {
  if (most_significant_first) return big_endian(at, bytes);
  std::uint32_t v = 0;
  for (int i = bytes; i-- > 0;) v = v << 8 | at[i];
  return v;
}

}  // namespace korvel
