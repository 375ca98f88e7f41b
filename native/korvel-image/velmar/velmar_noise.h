// Per-column noise gain of an infrared plane: how deep a column's negative
// noise excursions reach compared with a typical column, as a factor 1..4
// by which the defect threshold of that column is raised.
#pragma once

#include <vector>

#include "pixel_maps.h"

namespace korvel {

// One gain per column; all 1.0 for planes under 50 rows or 60 columns.
std::vector<float> column_noise_gain(ArrayView2<const float> infrared);

}  // namespace korvel
