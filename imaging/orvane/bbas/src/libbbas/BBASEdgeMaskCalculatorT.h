// The windowed edge mask: over a k x k window of a plane mirror-padded by
// k / 2, the sums of horizontal and vertical differences across the
// window, whose squared length indexes the core table. Column sums slide
// down a row at a time; the vertical sums are rebuilt per row from one
// row of differences.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "IemLinearArray.h"
#include "IemTPlane.h"
#include "bbasCoreTable.h"

template <class T>
class BBASEdgeMaskCalculatorT {
 public:
  BBASEdgeMaskCalculatorT(const IemTPlane<T> &padded, std::int32_t core, std::int32_t minEdgeValue,
                          std::int32_t nearValue, std::int32_t k)
      : plane(padded),
        rows(padded.getRows()),
        columns(padded.getCols()),
        outWidth(padded.getCols() - 2 * (k / 2)),
        currentRow(-k - 1),
        firstRow(padded.getRow(0)),
        rowStride(padded.getCols()),
        window(k),
        differences(static_cast<std::size_t>(columns)),
        gx(static_cast<std::size_t>(std::max(outWidth, 0))),
        gy(static_cast<std::size_t>(std::max(outWidth, 0))),
        coreTable(bbasCoreTable(core, minEdgeValue, nearValue, 3.1415926535)),
        divisor(160 * static_cast<std::int64_t>(k) * k) {}
  virtual ~BBASEdgeMaskCalculatorT() = default;

  // The mask value of unpadded pixel (y, x).
  std::int16_t value(std::int32_t y, std::int32_t x) {
    row(y);
    const std::int64_t h = static_cast<std::int64_t>(gx[static_cast<std::size_t>(x)]) * gx[static_cast<std::size_t>(x)] +
                           static_cast<std::int64_t>(gy[static_cast<std::size_t>(x)]) * gy[static_cast<std::size_t>(x)];
    const std::int64_t index = std::min<std::int64_t>(h / divisor, kBBASCoreTableSize - 1);
    return static_cast<std::int16_t>(coreTable.get(static_cast<std::int32_t>(index)));
  }

  const IemLinearArray &table() const { return coreTable; }

 private:
  const T *rowAt(std::int32_t r) const { return firstRow + static_cast<std::ptrdiff_t>(r) * rowStride; }

  void row(std::int32_t y) {
    if (y == currentRow) return;
    if (y == currentRow + 1)
      slideDown(y);
    else
      startRow(y);
    currentRow = y;
    differenceRow(y);
    verticalPass();
  }

  void startRow(std::int32_t y) {
    std::fill(gx.begin(), gx.end(), 0);
    for (std::int32_t r = y; r < y + window; ++r) {
      const T *samples = rowAt(r);
      for (std::int32_t x = 0; x < outWidth; ++x)
        gx[static_cast<std::size_t>(x)] += samples[x] - samples[x + window - 1];
    }
  }

  void slideDown(std::int32_t y) {
    const T *top = rowAt(y - 1), *bottom = rowAt(y + window - 1);
    for (std::int32_t x = 0; x < outWidth; ++x)
      gx[static_cast<std::size_t>(x)] += top[x + window - 1] + bottom[x] - top[x] - bottom[x + window - 1];
  }

  // The window's top row less its bottom row, wrapping as 16-bit samples
  // (the same differences as the pyramid filters' row subtraction, whose
  // object would switch the thread's rounding while the calculator lives).
  void differenceRow(std::int32_t y) {
    const T *top = rowAt(y), *bottom = rowAt(y + window - 1);
    for (std::int32_t c = 0; c < columns; ++c)
      differences[static_cast<std::size_t>(c)] = static_cast<std::int16_t>(top[c] - bottom[c]);
  }

  void verticalPass() {
    if (outWidth <= 0) return;
    std::int32_t sum = 0;
    for (std::int32_t c = 0; c < window; ++c) sum += differences[static_cast<std::size_t>(c)];
    gy[0] = sum;
    for (std::int32_t x = 1; x < outWidth; ++x)
      gy[static_cast<std::size_t>(x)] = gy[static_cast<std::size_t>(x - 1)] +
                                        differences[static_cast<std::size_t>(x + window - 1)] -
                                        differences[static_cast<std::size_t>(x - 1)];
  }

  IemTPlane<T> plane;
  std::int32_t rows;
  std::int32_t columns;
  std::int32_t outWidth;
  std::int32_t currentRow;
  const T *firstRow;
  std::ptrdiff_t rowStride;
  std::int32_t window;
  std::vector<std::int16_t> differences;
  std::vector<std::int32_t> gx;
  std::vector<std::int32_t> gy;
  IemLinearArray coreTable;
  std::int64_t divisor;
};
