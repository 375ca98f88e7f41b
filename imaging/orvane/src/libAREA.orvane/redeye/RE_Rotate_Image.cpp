// Quarter and half turns of the eye templates for faces lying on their
// side or upside down.
#include <algorithm>
#include <cstdint>

#include "RE_DetectorImage.h"

namespace RE_Rotate_Image_file {

template <class Target>
JImage8 *turn(const JImage8 &image, Target target) {
  if (!image.isUsable()) return nullptr;
  JImage8 *out = JImage8::create(image.name, image.height, image.width, image.planes, image.maxValue);
  if (out == nullptr) return nullptr;
  out->minValue = image.minValue;
  for (std::int32_t p = 1; p <= image.planes; ++p)
    for (std::int32_t r = 1; r <= image.height; ++r)
      for (std::int32_t k = 1; k <= image.width; ++k) {
        std::int32_t row = 0, column = 0;
        target(r, k, row, column);
        out->at(column, row, p) = image.at(k, r, p);
      }
  return out;
}

}  // namespace RE_Rotate_Image_file

JImage8 *RE_Quarter_Turn(const JImage8 &image) {
  const std::int32_t h = image.height;
  return RE_Rotate_Image_file::turn(image, [h](std::int32_t r, std::int32_t k, std::int32_t &row,
                                               std::int32_t &column) {
    row = k;
    column = h - r + 1;
  });
}

JImage8 *RE_Other_Quarter_Turn(const JImage8 &image) {
  const std::int32_t w = image.width;
  return RE_Rotate_Image_file::turn(image, [w](std::int32_t r, std::int32_t k, std::int32_t &row,
                                               std::int32_t &column) {
    row = w - k + 1;
    column = r;
  });
}

// Row r, column k to row h - r + 1, column w - k + 1 is the reversal of the
// whole plane.
void RE_Half_Turn(JImage8 &image) {
  if (!image.isUsable()) return;
  for (std::int32_t p = 1; p <= image.planes; ++p) std::reverse(image.plane(p), image.plane(p) + image.planeSamples);
}
