/*
 * Finds the 1-based box around the non-zero samples of an 8-bit image, and copies such an image
 * into 16-bit samples.
 */
#include <algorithm>
#include <cstdint>

#include "RE_DetectorImage.h"

RE_Box RE_Bounding_Box(const JImage8 &image) {
  RE_Box box;
  if (!image.isUsable()) return box;
  std::int32_t top = 0, bottom = 0, left = image.width + 1, right = 0;
  for (std::int32_t y = 1; y <= image.height; ++y) {
    const std::uint8_t *row = image.row(y);
    const std::uint8_t *first = std::find_if(row, row + image.width, [](std::uint8_t v) { return v != 0; });
    if (first == row + image.width) continue;
    if (top == 0) top = y;
    bottom = y;
    // The row is known to hold a non-zero sample, so the backward search stops inside it.
    std::int32_t last = image.width;
    while (row[last - 1] == 0) --last;
    // Non-zero samples in columns 3 to 7 give first - row = 2, so left 3, right 7 and width 5.
    left = std::min<std::int32_t>(left, static_cast<std::int32_t>(first - row) + 1);
    right = std::max(right, last);
  }
  if (top == 0) return box;
  box.x = left;
  box.y = top;
  box.width = right - left + 1;
  box.height = bottom - top + 1;
  return box;
}

JImage16 *RE_Widen(const JImage8 &image) {
  if (!image.isUsable()) return nullptr;
  JImage16 *out = JImage16::create(image.name, image.width, image.height, image.planes, image.maxValue);
  if (out == nullptr) return nullptr;
  std::copy(image.samples, image.samples + image.totalSamples, out->samples);
  return out;
}
