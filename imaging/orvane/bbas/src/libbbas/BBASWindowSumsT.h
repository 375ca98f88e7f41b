// Running window sums: per-column sums of the window's rows, slid down one
// row at a time, and per-output-column sums of w of those.
// The variance and mean calculators are this with and without squares.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "BBASPaddedWindowT.h"

// Call row(y) before reading any sum; it refreshes the column sums and then the window sums built
// on them. Sliding costs the same per row whatever the window height. With 16-bit samples the
// double sums hold whole numbers exactly, so sliding builds up no rounding error.
template <class T, class Sum, bool kSquares>
class BBASWindowSumsT : public BBASPaddedWindowT<T> {
 public:
  // A plane narrower than its padding has an outWidth below zero, which is held to zero before it
  // becomes an unsigned size.
  BBASWindowSumsT(const IemTPlane<T> &padded, std::int32_t h, std::int32_t w)
      : BBASPaddedWindowT<T>(padded, h, w),
        columnSums(static_cast<std::size_t>(this->columns)),
        columnSquares(kSquares ? static_cast<std::size_t>(this->columns) : 0),
        windowSums(static_cast<std::size_t>(std::max(this->outWidth, 0))),
        windowSquares(kSquares ? static_cast<std::size_t>(std::max(this->outWidth, 0)) : 0) {}

  Sum sum(std::int32_t x) const { return windowSums[static_cast<std::size_t>(x)]; }
  // Valid only with kSquares; otherwise the vector behind it is empty.
  Sum sumOfSquares(std::int32_t x) const { return windowSquares[static_cast<std::size_t>(x)]; }

 protected:
  // Adds up the full window height, so rows y to y + height - 1 must lie inside the padded plane.
  void startRow(std::int32_t y) override {
    std::fill(columnSums.begin(), columnSums.end(), Sum(0));
    std::fill(columnSquares.begin(), columnSquares.end(), Sum(0));
    for (std::int32_t r = y; r < y + this->height; ++r) {
      const T *samples = this->rowAt(r);
      for (std::int32_t c = 0; c < this->columns; ++c) {
        const Sum s = static_cast<Sum>(samples[c]);
        columnSums[static_cast<std::size_t>(c)] += s;
        if constexpr (kSquares) columnSquares[static_cast<std::size_t>(c)] += s * s;
      }
    }
  }

  // Relies on the sums being those of row y - 1, which row() ensures. For height 3 and y = 5, row
  // 4 leaves and row 7 enters.
  void slideDown(std::int32_t y) override {
    const T *top = this->rowAt(y - 1);
    const T *bottom = this->rowAt(y + this->height - 1);
    for (std::int32_t c = 0; c < this->columns; ++c) {
      const Sum added = static_cast<Sum>(bottom[c]), dropped = static_cast<Sum>(top[c]);
      columnSums[static_cast<std::size_t>(c)] += added - dropped;
      if constexpr (kSquares) columnSquares[static_cast<std::size_t>(c)] += added * added - dropped * dropped;
    }
  }

  // Window sum x = window sum x - 1, plus the column entering, less the
  // one leaving.
  void finishRow(std::int32_t) override {
    // The window vectors are empty here, so even writing element 0 would be out of bounds.
    if (this->outWidth <= 0) return;
    Sum s = 0, q = 0;
    // Only the first window is summed in full; the others follow from it.
    for (std::int32_t c = 0; c < this->width; ++c) {
      s += columnSums[static_cast<std::size_t>(c)];
      if constexpr (kSquares) q += columnSquares[static_cast<std::size_t>(c)];
    }
    windowSums[0] = s;
    if constexpr (kSquares) windowSquares[0] = q;
    for (std::int32_t x = 1; x < this->outWidth; ++x) {
      // For width 3 and x = 1, column 3 enters and column 0 leaves.
      const std::size_t in = static_cast<std::size_t>(x + this->width - 1), out = static_cast<std::size_t>(x - 1);
      windowSums[static_cast<std::size_t>(x)] = windowSums[out] + columnSums[in] - columnSums[out];
      if constexpr (kSquares)
        windowSquares[static_cast<std::size_t>(x)] = windowSquares[out] + columnSquares[in] - columnSquares[out];
    }
  }

  std::vector<Sum> columnSums;
  std::vector<Sum> columnSquares;
  std::vector<Sum> windowSums;
  std::vector<Sum> windowSquares;
};
