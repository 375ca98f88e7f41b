// The "amos" value of adaptive sharpening: a sample pushed towards the
// nearer extreme of its square window, along an S-curve that is steeper
// for a larger slope, so that edges near strong gradients sharpen without
// halos. The plane carries a margin of window / 2 on every side, so the
// window whose top-left sample is plane(col, row) is centred on output
// pixel (col, row). Moving right by one reuses the extremes of the columns
// that stay in the window (kept in a ring); any other move recomputes them.
#pragma once

#include <cstdint>
#include <vector>

#include "ImaPlaneView.h"

class AdaptSharpAmosCalculator {
 public:
  AdaptSharpAmosCalculator(const ImaPlaneView<std::int16_t> &plane, std::int32_t window, double slope);

  // False when the ring could not be allocated (or the plane is smaller
  // than one window); then amos must not be asked.
  bool isValid() const { return valid; }
  // row 0 to plane height - window, col 0 to plane width - window.
  std::int32_t amos(std::int32_t row, std::int32_t col);

  // The S-curve: 0 at 0, rising to 1 at 99, centred on 50.
  const std::vector<double> &curve() const { return table; }

 private:
  void columnExtremes(std::int32_t row, std::int32_t col, std::int32_t slot);

  ImaPlaneView<std::int16_t> plane;
  std::int32_t window;
  std::int32_t currentRow = -1;
  std::int32_t currentCol = -1;
  bool valid = false;
  std::vector<std::int16_t> ringMin;
  std::vector<std::int16_t> ringMax;
  std::vector<double> table;
};
