#include "piSaveClock.h"

ExifClock &piSaveClock() {
  // A constant initialiser: no start-up code in the library.
  static ExifClock clock = &exifSystemLocalTime;
  return clock;
}
