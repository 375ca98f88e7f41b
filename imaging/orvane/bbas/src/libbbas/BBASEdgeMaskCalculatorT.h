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
#include "BBASPaddedWindowT.h"
#include "bbasCoreTable.h"

template <class T>
class BBASEdgeMaskCalculatorT : public BBASPaddedWindowT<T> {
 public:
  BBASEdgeMaskCalculatorT(const IemTPlane<T> &padded, std::int32_t core, std::int32_t minEdgeValue,
                          std::int32_t nearValue, std::int32_t k)
      : BBASPaddedWindowT<T>(padded, k, k),
        differences(static_cast<std::size_t>(this->columns)),
        gx(static_cast<std::size_t>(std::max(this->outWidth, 0))),
        gy(static_cast<std::size_t>(std::max(this->outWidth, 0))),
        coreTable(bbasCoreTable(core, minEdgeValue, nearValue, 3.1415926535)),
        divisor(160 * static_cast<std::int64_t>(k) * k) {}

  // The mask value of unpadded pixel (y, x).
  std::int16_t value(std::int32_t y, std::int32_t x) {
    this->row(y);
    const std::int64_t h = static_cast<std::int64_t>(gx[static_cast<std::size_t>(x)]) * gx[static_cast<std::size_t>(x)] +
                           static_cast<std::int64_t>(gy[static_cast<std::size_t>(x)]) * gy[static_cast<std::size_t>(x)];
    const std::int64_t index = std::min<std::int64_t>(h / divisor, kBBASCoreTableSize - 1);
    return static_cast<std::int16_t>(coreTable.get(static_cast<std::int32_t>(index)));
  }

  const IemLinearArray &table() const { return coreTable; }

 protected:
  void startRow(std::int32_t y) override {
    const std::int32_t k = this->width;
    std::fill(gx.begin(), gx.end(), 0);
    for (std::int32_t r = y; r < y + k; ++r) {
      const T *samples = this->rowAt(r);
      for (std::int32_t x = 0; x < this->outWidth; ++x)
        gx[static_cast<std::size_t>(x)] += samples[x] - samples[x + k - 1];
    }
  }

  // Drops the old top row's horizontal differences, adds the new bottom's.
  void slideDown(std::int32_t y) override {
    const std::int32_t k = this->width;
    const T *top = this->rowAt(y - 1), *bottom = this->rowAt(y + k - 1);
    for (std::int32_t x = 0; x < this->outWidth; ++x)
      gx[static_cast<std::size_t>(x)] += top[x + k - 1] + bottom[x] - top[x] - bottom[x + k - 1];
  }

  // The window's top row less its bottom row, wrapping as 16-bit samples
  // (the same differences as the pyramid filters' row subtraction, whose
  // object would switch the thread's rounding while the calculator lives),
  // summed k at a time along the row.
  void finishRow(std::int32_t y) override {
    const std::int32_t k = this->width;
    const T *top = this->rowAt(y), *bottom = this->rowAt(y + k - 1);
    for (std::int32_t c = 0; c < this->columns; ++c)
      differences[static_cast<std::size_t>(c)] = static_cast<std::int16_t>(top[c] - bottom[c]);
    if (this->outWidth <= 0) return;
    std::int32_t sum = 0;
    for (std::int32_t c = 0; c < k; ++c) sum += differences[static_cast<std::size_t>(c)];
    gy[0] = sum;
    for (std::int32_t x = 1; x < this->outWidth; ++x)
      gy[static_cast<std::size_t>(x)] = gy[static_cast<std::size_t>(x - 1)] +
                                        differences[static_cast<std::size_t>(x + k - 1)] -
                                        differences[static_cast<std::size_t>(x - 1)];
  }

  std::vector<std::int16_t> differences;
  std::vector<std::int32_t> gx;
  std::vector<std::int32_t> gy;
  IemLinearArray coreTable;
  std::int64_t divisor;
};
