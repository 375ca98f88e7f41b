/*
 * Computes the checksum a byte at a time from a table worked out at compile time.
 */
#include "ExifCrc32.h"

#include <array>

namespace exif_crc32 {

constexpr std::array<std::uint32_t, 256> makeTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t value = i << 24;
    // Eight shifts push one byte through the polynomial, so `compute` needs a single lookup per
    // byte.
    for (int bit = 0; bit < 8; ++bit) value = (value & 0x80000000u) != 0 ? (value << 1) ^ 0x04C11DB7u : value << 1;
    table[i] = value;
  }
  return table;
}

// Built by the compiler: no start-up code in the DLL.
constexpr std::array<std::uint32_t, 256> kTable = makeTable();

}  // namespace exif_crc32

std::uint32_t ExifCrc32::compute(const unsigned char *data, int length) const {
  // With no data the complement of this start value gives 0.
  std::uint32_t crc = 0xFFFFFFFFu;
  for (int i = 0; i < length; ++i) crc = (crc << 8) ^ exif_crc32::kTable[((crc >> 24) ^ data[i]) & 0xFFu];
  return ~crc;
}
