/*
 * Chooses the mark colours of the iris ring and the pupil ring from a trim class, so the picture
 * shows which limit applies.
 */
#include <algorithm>

#include "RE_Marks.h"

namespace Iris_Circle_ColorFile {

struct Levels {
  std::int16_t low, high;
};

// Both levels grow with scale but stop at 4095: scale 16 gives 160 and 3200, scale 21 gives 210
// and 4095.
Levels levels(std::int32_t scale) {
  return {static_cast<std::int16_t>(std::min(10 * scale, 4095)), static_cast<std::int16_t>(std::min(200 * scale, 4095))};
}

}  // namespace Iris_Circle_ColorFile

// Red: no limit; green: the trim this ring stands for; yellow: the other.
RE_MarkColor Iris_Circle_Color(std::int32_t scale, std::int32_t trimClass) {
  const Iris_Circle_ColorFile::Levels l = Iris_Circle_ColorFile::levels(scale);
  switch (trimClass) {
    case IrisPair::kNoLimit:
      return {l.high, l.low, l.low};
    case IrisPair::kLimitToIris:
      return {l.low, l.high, l.low};
    // kSkipEye lands here along with kLimitToPupil, while the pupil ring shows it in red.
    default:
      return {l.high, l.high, l.low};
  }
}

RE_MarkColor Pupil_Circle_Color(std::int32_t scale, std::int32_t trimClass) {
  const Iris_Circle_ColorFile::Levels l = Iris_Circle_ColorFile::levels(scale);
  switch (trimClass) {
    case IrisPair::kLimitToIris:
      return {l.high, l.high, l.low};
    case IrisPair::kLimitToPupil:
      return {l.low, l.high, l.low};
    default:
      return {l.high, l.low, l.low};
  }
}

