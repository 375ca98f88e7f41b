#ifndef KORVEL_DR_SETTING_CHECKS_H
#define KORVEL_DR_SETTING_CHECKS_H

// The checks every front end makes of its settings values.

#include <cstdint>

// An odd value within low..high (window sides and dilation factors).
inline bool DRoddWithin(int32_t value, int32_t low, int32_t high) {
  return value >= low && value <= high && (value & 1) == 1;
}

// An erosion window with odd sides within low..high and a quorum of 1 to
// all of its pixels.
inline bool DRerosionWindowValid(int32_t width, int32_t height, int32_t quorum, int32_t low, int32_t high) {
  return DRoddWithin(width, low, high) && DRoddWithin(height, low, high) && quorum >= 1 && quorum <= width * height;
}

#endif
