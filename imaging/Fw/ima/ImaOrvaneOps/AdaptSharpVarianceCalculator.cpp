#include "AdaptSharpVarianceCalculator.h"

#include <new>

AdaptSharpVarianceCalculator::AdaptSharpVarianceCalculator(const ImaPlaneView<std::int16_t> &plane_, std::int32_t size_)
    : plane(plane_), size(size_), outputWidth(plane_.width - size_ + 1), count(static_cast<double>(size_) * size_) {
  if (size < 1 || outputWidth < 1 || plane.height < size) return;
  try {
    columnSums.assign(static_cast<std::size_t>(plane.width), 0);
    columnSquares.assign(static_cast<std::size_t>(plane.width), 0);
    windowSums.assign(static_cast<std::size_t>(outputWidth), 0);
    windowSquares.assign(static_cast<std::size_t>(outputWidth), 0);
    valid = true;
  } catch (const std::bad_alloc &) {
    valid = false;
  }
}

void AdaptSharpVarianceCalculator::rebuildColumns(std::int32_t row) {
  for (std::int32_t c = 0; c < plane.width; ++c) {
    std::int64_t sum = 0, squares = 0;
    for (std::int32_t r = row; r < row + size; ++r) {
      const std::int64_t v = plane.at(c, r);
      sum += v;
      squares += v * v;
    }
    columnSums[c] = sum;
    columnSquares[c] = squares;
  }
}

void AdaptSharpVarianceCalculator::slideColumns(std::int32_t row) {
  const std::int16_t *leaving = plane.row(row - 1);
  const std::int16_t *entering = plane.row(row + size - 1);
  for (std::int32_t c = 0; c < plane.width; ++c) {
    const std::int64_t out = leaving[static_cast<std::ptrdiff_t>(c) * plane.pixel];
    const std::int64_t in = entering[static_cast<std::ptrdiff_t>(c) * plane.pixel];
    columnSums[c] += in - out;
    columnSquares[c] += in * in - out * out;
  }
}

void AdaptSharpVarianceCalculator::rebuildWindows() {
  std::int64_t sum = 0, squares = 0;
  for (std::int32_t c = 0; c < size; ++c) {
    sum += columnSums[c];
    squares += columnSquares[c];
  }
  windowSums[0] = sum;
  windowSquares[0] = squares;
  for (std::int32_t c = 1; c < outputWidth; ++c) {
    sum += columnSums[c + size - 1] - columnSums[c - 1];
    squares += columnSquares[c + size - 1] - columnSquares[c - 1];
    windowSums[c] = sum;
    windowSquares[c] = squares;
  }
}

double AdaptSharpVarianceCalculator::variance(std::int32_t row, std::int32_t col) {
  if (row != currentRow) {
    if (currentRow >= 0 && row == currentRow + 1)
      slideColumns(row);
    else
      rebuildColumns(row);
    rebuildWindows();
    currentRow = row;
  }
  const double mean = static_cast<double>(windowSums[col]) / count;
  return static_cast<double>(windowSquares[col]) / count - mean * mean;
}
