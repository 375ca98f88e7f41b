// The variance of a square window of samples sliding over a 16-bit plane,
// for adaptive sharpening's signal estimate. The plane carries a margin of
// size / 2 on every side, so the window whose top-left sample is
// plane(col, row) is centred on output pixel (col, row). Going down one row
// updates per-column sums of values and squares by the entering and the
// leaving row; the window sums along a row come from a running difference.
#pragma once

#include <cstdint>
#include <vector>

#include "ImaPlaneView.h"

class AdaptSharpVarianceCalculator {
 public:
  AdaptSharpVarianceCalculator(const ImaPlaneView<std::int16_t> &plane, std::int32_t size);

  // False when the sums could not be allocated (or the plane is smaller
  // than one window); then variance must not be asked.
  bool isValid() const { return valid; }
  // sum of squares / count - mean^2 in doubles over the window at (row,
  // col); row 0 to plane height - size, col 0 to plane width - size.
  double variance(std::int32_t row, std::int32_t col);

 private:
  void rebuildColumns(std::int32_t row);
  void slideColumns(std::int32_t row);
  void rebuildWindows();

  ImaPlaneView<std::int16_t> plane;
  std::int32_t size;
  std::int32_t outputWidth;
  double count;
  std::int32_t currentRow = -1;
  bool valid = false;
  std::vector<std::int64_t> columnSums;
  std::vector<std::int64_t> columnSquares;
  std::vector<std::int64_t> windowSums;
  std::vector<std::int64_t> windowSquares;
};
