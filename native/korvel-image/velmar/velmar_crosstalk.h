// How much of the red record's log density shows in the infrared plane, and
// the clear-film infrared level once that crosstalk is taken out, measured on
// planes reduced 4 × 4 so only broad tonal changes count.
#pragma once

#include <optional>

#include "pixel_maps.h"

namespace korvel {

struct CrosstalkFit {
  double k;  // share of the red log-16 value in the infrared one, |k| ≤ 0.2
  double b;  // clear-film infrared level on the crosstalk-corrected log-16 scale
};

// Only infrared samples above this linear level are trusted.
constexpr float kBrightInfrared = 8847.23f;

// No fit when no infrared sample is bright enough.
std::optional<CrosstalkFit> estimate_ir_crosstalk(ArrayView2<const float> red,
                                                  ArrayView2<const float> infrared);

}  // namespace korvel
