// A 16-byte class ID as the FlashPix property sets store it.
#pragma once

#include <cstdint>

struct EXIF_GUID {
  std::uint32_t data1;
  std::uint16_t data2;
  std::uint16_t data3;
  std::uint8_t data4[8];
};
