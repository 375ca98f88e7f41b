// The regular grid on which the noise estimator's filters sample an image:
// rows y0, y0 + rowStep, ... while y <= rows - 1 - border, columns likewise.
// The outputs have one sample per grid point.
#pragma once

#include <cstdint>

#include "IemError.h"
#include "IemTImage.h"
#include "iemFormat.h"

struct AneGrid {
  std::int32_t y0, x0, rowStep, colStep, rows, cols;

  // Throws "Bad argument" for a step below 1 (the grid would never
  // advance) and for an image too small to hold one grid point.
  AneGrid(const IemTImage<short> &image, std::int32_t border, std::int32_t y0_, std::int32_t x0_,
          std::int32_t rowStep_, std::int32_t colStep_)
      : y0(y0_), x0(x0_), rowStep(rowStep_), colStep(colStep_), rows(0), cols(0) {
    if (rowStep < 1 || colStep < 1)
      throw IemError(IemErrBadArgument, "rowStep and colStep must be at least 1.", "AneGrid", __LINE__);
    if (image.getBody() == nullptr) throw IemError(IemErrEmptyObject, "The image is empty.", "AneGrid", __LINE__);
    const std::int32_t lastRow = image.getRows() - 1 - border, lastCol = image.getCols() - 1 - border;
    if (lastRow >= y0) rows = (lastRow - y0) / rowStep + 1;
    if (lastCol >= x0) cols = (lastCol - x0) / colStep + 1;
    if (rows == 0 || cols == 0)
      throw IemError(IemErrBadArgument,
                     iemFormat("An image of %d x %d is too small to sample.", image.getRows(), image.getCols()),
                     "AneGrid", __LINE__);
  }

  // New 3-band sample and residual images of the grid's size, filled by
  // `row` (band plane, image row y, output row of samples, of residuals)
  // for every grid row of every band.
  template <class Row>
  void fill(const IemTImage<short> &image, IemTImage<short> &samples, IemTImage<short> &residuals, Row &&row) const {
    IemTImage<short> sampleOut(3, rows, cols), residualOut(3, rows, cols);
    for (std::int32_t b = 0; b < 3; ++b) {
      const IemTPlane<short> &plane = image.getTPlane(b);
      const IemTPlane<short> &sampleBand = sampleOut.getTPlane(b), &residualBand = residualOut.getTPlane(b);
      for (std::int32_t r = 0; r < rows; ++r)
        row(plane, y0 + r * rowStep, sampleBand.getRow(r), residualBand.getRow(r));
    }
    samples = sampleOut;
    residuals = residualOut;
  }
};
