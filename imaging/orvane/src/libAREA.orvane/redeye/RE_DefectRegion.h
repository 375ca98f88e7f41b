// What the corrector reads of the skin region a defect was found in: the
// eye distance that sizes the window and the correction, the skin colour
// and scale of its face for growing, and the names its debug files carry.
// The caller fills it from the region and its face and keeps it alive while
// the corrector uses it.
//
// Temporary: this record stands in for the skin-region record and its face,
// which are not in this tree yet. When they are, the corrector binds the
// skin region itself and this record goes away.
#pragma once

#include <cstdint>

struct RE_DefectRegion {
  double interEyeDistance = 0.0;
  std::int16_t regionNumber = 0;
  // The face's region name ("map_<m>_label_<l>"); never null.
  const char *regionName = "";
  // Lightness, hue and saturation of the face's skin.
  double faceYhs[3] = {0.0, 0.0, 0.0};
  // Scale that brings the face to the aim eye distance.
  double prescale = 1.0;
  // The winning eye pair's score, reported in the correction summary.
  double score = 0.0;
};
