// What the row-by-row window calculators share: a plane that the caller
// has mirror-padded by half the window on every side, so that output pixel
// (y, x) sees padded rows y .. y + h - 1 and columns x .. x + w - 1, and
// the row handling: the next row slides the sums down, any other row
// starts them afresh.
#pragma once

#include <cstddef>
#include <cstdint>

#include "IemTPlane.h"

template <class T>
class BBASPaddedWindowT {
 public:
  BBASPaddedWindowT(const IemTPlane<T> &padded, std::int32_t h, std::int32_t w)
      : plane(padded),
        rows(padded.getRows()),
        columns(padded.getCols()),
        outWidth(padded.getCols() - 2 * (w / 2)),
        // Below -h, so that the first request starts a row even for h = 1.
        currentRow(-h - 1),
        firstRow(padded.getRow(0)),
        rowStride(padded.getCols()),
        height(h),
        width(w) {}
  virtual ~BBASPaddedWindowT() = default;

  std::int32_t outputWidth() const { return outWidth; }

  // Makes the sums those of output row y.
  void row(std::int32_t y) {
    if (y == currentRow) return;
    if (y == currentRow + 1)
      slideDown(y);
    else
      startRow(y);
    currentRow = y;
    finishRow(y);
  }

 protected:
  virtual void startRow(std::int32_t y) = 0;
  virtual void slideDown(std::int32_t y) = 0;
  // The pass along the row once its columns are up to date.
  virtual void finishRow(std::int32_t y) = 0;

  const T *rowAt(std::int32_t r) const { return firstRow + static_cast<std::ptrdiff_t>(r) * rowStride; }

  // Held so that the samples outlive the calculator's reads.
  IemTPlane<T> plane;
  std::int32_t rows;
  std::int32_t columns;
  std::int32_t outWidth;
  std::int32_t currentRow;
  const T *firstRow;
  std::ptrdiff_t rowStride;
  std::int32_t height;
  std::int32_t width;
};
