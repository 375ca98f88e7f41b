// The local-contrast (Amos) value of a pixel: its window's minimum and
// maximum, and the centre pushed along an S-curve toward the nearer of
// them. Fixed point only: a 100-entry curve scaled by 4096 and a
// reciprocal table scaled by 16384. The plane is mirror-padded by the
// caller by half the window on every side; sliding right rescans one
// column and the ring of w column extrema.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "DebugHandler.h"
#include "IemTPlane.h"

template <class T>
class BBASAmosCalculatorT {
 public:
  static constexpr std::int32_t kCurveSize = 100;
  static constexpr std::int32_t kReciprocals = 4096;

  BBASAmosCalculatorT(const IemTPlane<T> &padded, double slope, std::int32_t h, std::int32_t w,
                      DebugHandler *debugHandler)
      : plane(padded),
        rows(padded.getRows()),
        columns(padded.getCols()),
        outWidth(padded.getCols() - 2 * (w / 2)),
        firstRow(padded.getRow(0)),
        rowStride(padded.getCols()),
        height(h),
        width(w),
        halfHeight(h / 2),
        halfWidth(w / 2),
        handler(debugHandler),
        columnMinima(static_cast<std::size_t>(w)),
        columnMaxima(static_cast<std::size_t>(w)),
        contrast(kCurveSize),
        reciprocal(kReciprocals) {
    buildContrastTable(slope);
    reciprocal[0] = 0;
    for (std::int32_t d = 1; d < kReciprocals; ++d) reciprocal[static_cast<std::size_t>(d)] = reciprocalOf(d);
  }
  virtual ~BBASAmosCalculatorT() = default;

  // The Amos value of unpadded pixel (y, x).
  std::int16_t value(std::int32_t y, std::int32_t x) {
    if (y == currentRow && x == currentColumn + 1)
      slideRight(x);
    else
      start(y, x);
    currentRow = y;
    currentColumn = x;
    const std::int32_t m = windowMin, d = windowMax - windowMin, v = *centre;
    const std::int32_t r = d < kReciprocals ? reciprocal[static_cast<std::size_t>(d)] : reciprocalOf(d);
    const std::int32_t index = static_cast<std::int32_t>((static_cast<std::int64_t>(v - m) * r + 8192) >> 14);
    const std::int32_t curve = contrast[static_cast<std::size_t>(std::clamp(index, 0, kCurveSize - 1))];
    return static_cast<std::int16_t>(m + ((static_cast<std::int64_t>(d) * curve + 2048) >> 12));
  }

  const std::vector<std::int32_t> &scaledContrastTable() const { return contrast; }

 private:
  // Differences of 16-bit data beyond 12 bits have no table entry; they
  // get the same rule computed on the spot.
  static std::int32_t reciprocalOf(std::int32_t d) { return static_cast<std::int32_t>(99.0 / d * 16384.0); }

  // A normalised Gaussian cumulative curve centred on entry 50 whose
  // slope there, output range per input range, is `slope`.
  void buildContrastTable(double slope) {
    const double sd = 99.0 / (slope * std::sqrt(2.0 * 3.141592653589793));
    std::vector<double> p(kCurveSize, 0.0);
    for (std::int32_t i = 1; i < kCurveSize; ++i) {
      const double d = i - 50;
      p[static_cast<std::size_t>(i)] = p[static_cast<std::size_t>(i - 1)] + std::exp(-(d * d) / (2.0 * sd * sd));
    }
    contrast[0] = 0;
    for (std::int32_t i = 1; i < kCurveSize; ++i)
      contrast[static_cast<std::size_t>(i)] =
          static_cast<std::int32_t>(4096.0 * (p[static_cast<std::size_t>(i)] - p[0]) / (p[kCurveSize - 1] - p[0]) + 0.5);
    if (handler != nullptr) {
      handler->writeTArray(kCurveSize, p.data(), 0, 1, "amos-contrastLUT.txt");
      handler->writeTArray(kCurveSize, contrast.data(), 0, 1, "amos-scaledContrastLUT.txt");
    }
  }

  const T *rowAt(std::int32_t r) const { return firstRow + static_cast<std::ptrdiff_t>(r) * rowStride; }

  // The extrema of padded column c over the window rows of output row y.
  void scanColumn(std::int32_t y, std::int32_t c, std::size_t slot) {
    const T *sample = rowAt(y) + c;
    T low = *sample, high = *sample;
    for (std::int32_t r = 1; r < height; ++r) {
      sample += rowStride;
      low = std::min(low, *sample);
      high = std::max(high, *sample);
    }
    columnMinima[slot] = low;
    columnMaxima[slot] = high;
  }

  void takeExtrema() {
    windowMin = *std::min_element(columnMinima.begin(), columnMinima.end());
    windowMax = *std::max_element(columnMaxima.begin(), columnMaxima.end());
  }

  void start(std::int32_t y, std::int32_t x) {
    for (std::int32_t i = 0; i < width; ++i) scanColumn(y, x + i, static_cast<std::size_t>(i));
    ringPosition = 0;
    takeExtrema();
    centre = rowAt(y + halfHeight) + x + halfWidth;
  }

  void slideRight(std::int32_t x) {
    scanColumn(currentRow, x + width - 1, static_cast<std::size_t>(ringPosition));
    ringPosition = (ringPosition + 1) % width;
    takeExtrema();
    ++centre;
  }

  IemTPlane<T> plane;
  std::int32_t rows;
  std::int32_t columns;
  std::int32_t outWidth;
  const T *firstRow;
  std::ptrdiff_t rowStride;
  std::int32_t height;
  std::int32_t width;
  std::int32_t halfHeight;
  std::int32_t halfWidth;
  DebugHandler *handler;
  std::int32_t currentRow = -1;
  std::int32_t currentColumn = -2;
  std::vector<T> columnMinima;
  std::vector<T> columnMaxima;
  std::vector<std::int32_t> contrast;
  std::vector<std::int32_t> reciprocal;
  std::int32_t ringPosition = 0;
  std::int32_t windowMin = 0;
  std::int32_t windowMax = 0;
  const T *centre = nullptr;
};
