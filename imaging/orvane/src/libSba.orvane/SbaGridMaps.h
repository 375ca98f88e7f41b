// The cell-weight pictures and region masks of the 24 × 36 sample grid, by
// the frame's orientation, and the zone weight maps of the pcode programs.
// The pictures are constant text (one digit per cell, by cell index), so
// nothing is built at load.
#pragma once

#include <cstdint>

class SbaGridMaps {
 public:
  enum Map : int { kUpright, kTurned, kTopRight, kTopLeft, kOther, kZoneV };

  // The weight picture of an orientation code.
  static Map weightMapOf(std::int32_t orientation);
  static std::int32_t weight(Map map, std::int32_t cell) { return kPictures[map][cell] - '0'; }
  // The region-mask bits of a cell under an orientation code.
  static std::int32_t regionMask(std::int32_t orientation, std::int32_t cell);

 private:
  static const char *const kPictures[6];
};
