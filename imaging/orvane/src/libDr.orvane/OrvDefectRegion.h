// One region of a defect list: its number, its rectangle and a counted
// handle to the settings that the defect capability found for it.
#pragma once

#include <cstdint>

#include "OrvObject.h"

struct OrvDefectRegion {
  // Back to number 0, a zero rectangle and no settings.
  void clear() {
    id = 0;
    for (double &value : rectangle) value = 0;
    settings = OrvObjectPtr();
  }

  std::int32_t id = 0;
  double rectangle[4] = {};
  OrvObjectPtr settings;
};
