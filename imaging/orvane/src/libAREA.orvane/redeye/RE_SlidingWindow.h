// A rectangular block of one plane of an image, kept row after row in a
// buffer and slid along a row one column at a time, with the values that
// leave and enter at each step.
#pragma once

#include <cstdint>

#include "JImage.h"
#include "RE_Grid16.h"

template <class Sample>
class RE_SlidingWindow {
 public:
  RE_SlidingWindow() { Clear(); }
  RE_SlidingWindow(const RE_SlidingWindow &) = delete;
  RE_SlidingWindow &operator=(const RE_SlidingWindow &) = delete;
  ~RE_SlidingWindow() { Release(); }

  // Every field 0 (nothing freed).
  void Clear();
  // Image and offsets set beforehand: the buffer, the two lists (zeroed)
  // and the scratch array. -1 (null buffers) when out of memory or the
  // offsets are reversed, else 0.
  std::int32_t Allocate();
  // The block at (x, y) of the plane into the buffer; samples outside the
  // image read as 0.
  void Place(std::int32_t x, std::int32_t y, std::int32_t plane);
  // One column to the right.
  void Slide();
  // Sum of grid cell x buffer value in buffer order; 0 for a grid of
  // another shape.
  std::int32_t Weighted_Sum(const RE_Grid16 &grid) const;
  void Release();

  Sample &Cell(std::int32_t column, std::int32_t row) const { return buffer[row * columnCount + column]; }

  const JImage<Sample> *image;
  Sample *buffer;
  Sample *lastCell;
  Sample *leaving;
  Sample *entering;
  std::int32_t *scratch;
  Sample *cursor;
  const Sample *corner;
  std::int16_t x, y, plane;
  std::int16_t columnCount, rowCount;
  std::int16_t firstX, lastX, firstY, lastY;
  std::int32_t cellCount;
  std::int32_t steps;
  std::int32_t longerSide, columnsLess1, columnsLess1Bytes, rowsLess1, rowBytes;

 private:
  Sample sampleOrZero(std::int32_t column, std::int32_t row) const;
};

extern template class RE_SlidingWindow<std::uint8_t>;
extern template class RE_SlidingWindow<std::int16_t>;
