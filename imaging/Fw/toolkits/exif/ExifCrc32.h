// The CRC-32 of the Exif library's delta images: polynomial 0x04C11DB7 taken
// most significant bit first, initial value all ones, no reflection, final
// complement (the BZIP2 variant).
#pragma once

#include <cstdint>

class ExifCrc32 {
 public:
  ExifCrc32() = default;
  // A negative length counts as none.
  std::uint32_t compute(const unsigned char *data, int length) const;

  std::int32_t unused = 0;
};
