/*
 * Holds a window of image samples in a row-major buffer and moves it to the right without reading
 * the whole block again. The image and the four offsets are set first, then Allocate sizes the
 * buffers, Place fills them at a position and Slide advances from there. Weighted_Sum can be taken
 * at any stop. A null buffer marks a window without memory, on which these operations do nothing
 * or give 0.
 */
#include "RE_SlidingWindow.h"

#include <algorithm>
#include <cstring>
#include <new>

template <class Sample>
void RE_SlidingWindow<Sample>::Clear() {
  image = nullptr;
  buffer = lastCell = leaving = entering = cursor = nullptr;
  scratch = nullptr;
  corner = nullptr;
  x = y = plane = 0;
  columnCount = rowCount = 0;
  firstX = lastX = firstY = lastY = 0;
  cellCount = steps = 0;
  longerSide = columnsLess1 = columnsLess1Bytes = rowsLess1 = rowBytes = 0;
}

template <class Sample>
std::int32_t RE_SlidingWindow<Sample>::Allocate() {
  // Both offsets are inclusive: -2..2 gives 5 columns, and 3..2 gives 0 and fails.
  const std::int32_t columns = lastX - firstX + 1, rows = lastY - firstY + 1;
  if (columns <= 0 || rows <= 0) return -1;
  columnCount = static_cast<std::int16_t>(columns);
  rowCount = static_cast<std::int16_t>(rows);
  cellCount = columns * rows;
  longerSide = std::max(columns, rows);
  columnsLess1 = columns - 1;
  columnsLess1Bytes = columnsLess1 * static_cast<std::int32_t>(sizeof(Sample));
  rowsLess1 = rows - 1;
  rowBytes = columns * static_cast<std::int32_t>(sizeof(Sample));
  buffer = new (std::nothrow) Sample[static_cast<std::size_t>(cellCount)]();
  leaving = new (std::nothrow) Sample[static_cast<std::size_t>(longerSide)]();
  entering = new (std::nothrow) Sample[static_cast<std::size_t>(longerSide)]();
  scratch = new (std::nothrow) std::int32_t[static_cast<std::size_t>(cellCount)]();
  if (buffer == nullptr || leaving == nullptr || entering == nullptr || scratch == nullptr) {
    // Some of the four may have succeeded; Release frees those, and delete[] ignores the null
    // ones.
    Release();
    return -1;
  }
  lastCell = buffer + (cellCount - 1);
  cursor = buffer;
  return 0;
}

template <class Sample>
Sample RE_SlidingWindow<Sample>::sampleOrZero(std::int32_t column, std::int32_t row) const {
  if (image == nullptr || !image->isUsable() || plane < 1 || plane > image->planes || !image->isInside(column, row))
    return Sample(0);
  return image->at(column, row, plane);
}

template <class Sample>
void RE_SlidingWindow<Sample>::Place(std::int32_t px, std::int32_t py, std::int32_t pp) {
  if (buffer == nullptr) return;
  x = static_cast<std::int16_t>(px);
  y = static_cast<std::int16_t>(py);
  plane = static_cast<std::int16_t>(pp);
  // Points into the image itself, and is null when the top left sample lies outside, even if other
  // parts of the block are inside.
  corner = (image != nullptr && image->isUsable() && image->isInside(x + firstX, y + firstY) && pp >= 1 &&
            pp <= image->planes)
               ? image->sampleAt(x + firstX, y + firstY, pp)
               : nullptr;
  for (std::int32_t r = 0; r < rowCount; ++r)
    for (std::int32_t c = 0; c < columnCount; ++c) Cell(c, r) = sampleOrZero(x + firstX + c, y + firstY + r);
  std::fill(leaving, leaving + longerSide, Sample(0));
  std::fill(entering, entering + longerSide, Sample(0));
  cursor = buffer;
  steps = 1;
}

template <class Sample>
void RE_SlidingWindow<Sample>::Slide() {
  if (buffer == nullptr) return;
  // The first column right of the window: x = 10 with lastX = 2 covers up to 12, so 13 enters. x
  // moves on only after the loop, when the rows have used it.
  const std::int32_t column = x + lastX + 1;
  for (std::int32_t r = 0; r < rowCount; ++r) {
    Sample *rowStart = &Cell(0, r);
    leaving[r] = rowStart[0];
    // Source and destination overlap, which memmove permits and memcpy does not. A window one
    // column wide moves 0 bytes.
    std::memmove(rowStart, rowStart + 1, static_cast<std::size_t>(columnsLess1Bytes));
    rowStart[columnsLess1] = entering[r] = sampleOrZero(column, y + firstY + r);
  }
  ++x;
  ++steps;
}

template <class Sample>
std::int32_t RE_SlidingWindow<Sample>::Weighted_Sum(const RE_Grid16 &grid) const {
  // Equal cell counts alone would let a 3 x 4 grid pass for a 4 x 3 one.
  if (buffer == nullptr || grid.cells == nullptr || grid.cellCount != cellCount || grid.columnCount != columnCount)
    return 0;
  // Summed wide; the result keeps the low 32 bits, as a 32-bit running sum
  // would, without an overflow of signed arithmetic.
  std::int64_t sum = 0;
  for (std::int32_t i = 0; i < cellCount; ++i) sum += static_cast<std::int64_t>(grid.cells[i]) * buffer[i];
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(sum));
}

template <class Sample>
void RE_SlidingWindow<Sample>::Release() {
  delete[] buffer;
  delete[] leaving;
  delete[] entering;
  delete[] scratch;
  buffer = lastCell = leaving = entering = cursor = nullptr;
  scratch = nullptr;
}

// The header declares these two as extern templates and the member bodies are here, so another
// sample type needs its own line.
template class RE_SlidingWindow<std::uint8_t>;
template class RE_SlidingWindow<std::int16_t>;
