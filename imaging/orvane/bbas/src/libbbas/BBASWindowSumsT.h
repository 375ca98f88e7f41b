// Running window sums over a plane that the caller has mirror-padded by
// half the window on every side: per-column sums of the window's rows,
// slid down one row at a time, and per-output-column sums of w of those.
// The variance and mean calculators are this with and without squares.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "IemTPlane.h"

template <class T, class Sum, bool kSquares>
class BBASWindowSumsT {
 public:
  BBASWindowSumsT(const IemTPlane<T> &padded, std::int32_t h, std::int32_t w)
      : plane(padded),
        rows(padded.getRows()),
        columns(padded.getCols()),
        outWidth(padded.getCols() - 2 * (w / 2)),
        // Below -h, so that the first request starts a row even for h = 1.
        currentRow(-h - 1),
        firstRow(padded.getRow(0)),
        rowStride(padded.getCols()),
        height(h),
        width(w),
        columnSums(static_cast<std::size_t>(columns)),
        columnSquares(kSquares ? static_cast<std::size_t>(columns) : 0),
        windowSums(static_cast<std::size_t>(std::max(outWidth, 0))),
        windowSquares(kSquares ? static_cast<std::size_t>(std::max(outWidth, 0)) : 0) {}
  virtual ~BBASWindowSumsT() = default;

  // Makes the sums those of output row y: padded rows y .. y + h - 1.
  void row(std::int32_t y) {
    if (y == currentRow) return;
    if (y == currentRow + 1)
      slideDown(y);
    else
      startRow(y);
    currentRow = y;
    horizontalPass();
  }

  std::int32_t outputWidth() const { return outWidth; }
  Sum sum(std::int32_t x) const { return windowSums[static_cast<std::size_t>(x)]; }
  Sum sumOfSquares(std::int32_t x) const { return windowSquares[static_cast<std::size_t>(x)]; }

 protected:
  const T *rowAt(std::int32_t r) const { return firstRow + static_cast<std::ptrdiff_t>(r) * rowStride; }

  void startRow(std::int32_t y) {
    std::fill(columnSums.begin(), columnSums.end(), Sum(0));
    std::fill(columnSquares.begin(), columnSquares.end(), Sum(0));
    for (std::int32_t r = y; r < y + height; ++r) {
      const T *samples = rowAt(r);
      for (std::int32_t c = 0; c < columns; ++c) {
        const Sum s = static_cast<Sum>(samples[c]);
        columnSums[static_cast<std::size_t>(c)] += s;
        if constexpr (kSquares) columnSquares[static_cast<std::size_t>(c)] += s * s;
      }
    }
  }

  void slideDown(std::int32_t y) {
    const T *top = rowAt(y - 1);
    const T *bottom = rowAt(y + height - 1);
    for (std::int32_t c = 0; c < columns; ++c) {
      const Sum added = static_cast<Sum>(bottom[c]), dropped = static_cast<Sum>(top[c]);
      columnSums[static_cast<std::size_t>(c)] += added - dropped;
      if constexpr (kSquares) columnSquares[static_cast<std::size_t>(c)] += added * added - dropped * dropped;
    }
  }

  void horizontalPass() {
    if (outWidth <= 0) return;
    Sum s = 0, q = 0;
    for (std::int32_t c = 0; c < width; ++c) {
      s += columnSums[static_cast<std::size_t>(c)];
      if constexpr (kSquares) q += columnSquares[static_cast<std::size_t>(c)];
    }
    windowSums[0] = s;
    if constexpr (kSquares) windowSquares[0] = q;
    for (std::int32_t x = 1; x < outWidth; ++x) {
      const std::size_t in = static_cast<std::size_t>(x + width - 1), out = static_cast<std::size_t>(x - 1);
      windowSums[static_cast<std::size_t>(x)] = windowSums[out] + columnSums[in] - columnSums[out];
      if constexpr (kSquares)
        windowSquares[static_cast<std::size_t>(x)] = windowSquares[out] + columnSquares[in] - columnSquares[out];
    }
  }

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
  std::vector<Sum> columnSums;
  std::vector<Sum> columnSquares;
  std::vector<Sum> windowSums;
  std::vector<Sum> windowSquares;
};
