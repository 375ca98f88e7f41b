// The numbers of the makers' headers that are written most significant
// byte first (a CR3's boxes and its coding's headers, a compressed
// Fujifilm raw's coding header), read as the decoder reads them.
#pragma once

#include <cstdint>

namespace korvel {

// The unsigned number of `bytes` bytes (at most 4) from `at`.
inline std::uint32_t big_endian(const std::uint8_t *at, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | at[i];
  return v;
}

}  // namespace korvel
