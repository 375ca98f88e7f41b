// A linear walk over a contiguous stretch of a plain image's block: one
// row, one plane, a range between two samples or the whole image. Users
// step `current` from `first` to `last` (inclusive).
#pragma once

#include <cstdint>

#include "JImage.h"

template <class Sample>
class JImageRowCursor {
 public:
  JImageRowCursor() = default;
  explicit JImageRowCursor(const JImage<Sample> *image) : image(image) {}

  // Each leaves an unbound cursor (no image) unchanged.
  void init() { setRange(1, 1, 1, image ? image->width : 0, image ? image->height : 0, image ? image->planes : 0); }
  void setRow(std::int32_t row, std::int32_t plane) {
    setRange(1, row, plane, image ? image->width : 0, row, plane);
  }
  void setPlane(std::int32_t plane) {
    setRange(1, 1, plane, image ? image->width : 0, image ? image->height : 0, plane);
  }
  void setRange(std::int32_t x1, std::int32_t y1, std::int32_t p1, std::int32_t x2, std::int32_t y2, std::int32_t p2) {
    if (image == nullptr || image->samples == nullptr) return;
    first = image->sampleAt(x1, y1, p1);
    last = image->sampleAt(x2, y2, p2);
    current = first;
  }
  bool atEnd() const { return current == nullptr || current > last; }
  // Samples from first to last.
  std::int64_t count() const { return first == nullptr ? 0 : last - first + 1; }

  const JImage<Sample> *image = nullptr;
  Sample *first = nullptr;
  Sample *current = nullptr;
  Sample *last = nullptr;
};
