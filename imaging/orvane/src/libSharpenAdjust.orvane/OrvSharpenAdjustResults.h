// The sharpening adjustment of one scene, as the facade reads it back.
#pragma once

#include <ostream>

struct OrvSharpenAdjustResults {
  float sharpenAdjust = 0;
};

// "OrvSharpenAdjustResults" and "  sharpenAdjust = <value>".
std::ostream &operator<<(std::ostream &stream, const OrvSharpenAdjustResults &results);
