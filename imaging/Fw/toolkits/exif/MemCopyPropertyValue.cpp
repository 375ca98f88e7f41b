#include <cstdint>
#include <cstring>

#include "exifMemWriters.h"

namespace mem_copy_property_value {

std::uint32_t littleEndianDWord(const unsigned char *p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace mem_copy_property_value

int MemCopyPropertyValue(const unsigned char *src, std::size_t srcSize, unsigned char *dst, std::size_t dstSize) {
  std::size_t length = 0;
  // Copies `count` more bytes, or fails when either side would overrun.
  const auto copy = [&](std::size_t count) {
    if (count > srcSize - length || count > dstSize - length) return false;
    std::memcpy(dst + length, src + length, count);
    length += count;
    return true;
  };
  if (!copy(4)) return -1;
  const std::uint32_t type = mem_copy_property_value::littleEndianDWord(src);
  std::uint64_t elements = 1;
  if ((type & 0x1000u) != 0) {
    if (!copy(4)) return -1;
    elements = mem_copy_property_value::littleEndianDWord(src + 4);
  }
  bool fits = true;
  switch (type & 0xFFu) {
    case 18: fits = elements * 2 <= srcSize && copy(static_cast<std::size_t>(elements * 2)); break;
    case 19: fits = elements * 4 <= srcSize && copy(static_cast<std::size_t>(elements * 4)); break;
    case 31:
      for (std::uint64_t i = 0; fits && i < elements; ++i) {
        fits = copy(4);
        // Characters up to and including the first whose low byte is zero.
        for (bool ended = false; fits && !ended;) {
          fits = copy(2);
          ended = fits && src[length - 2] == 0;
        }
      }
      break;
    case 64: fits = copy(8); break;
    case 72: fits = copy(16); break;
    default: break;
  }
  if (!fits) return -1;
  if (length % 4 != 0) {
    if (dstSize - length < 2) return -1;
    dst[length++] = 0;
    dst[length++] = 0;
  }
  return static_cast<int>(length);
}

int MemCopyPropertyValue(const unsigned char *src, unsigned char *dst) {
  return MemCopyPropertyValue(src, static_cast<std::size_t>(-1) / 2, dst, static_cast<std::size_t>(-1) / 2);
}
