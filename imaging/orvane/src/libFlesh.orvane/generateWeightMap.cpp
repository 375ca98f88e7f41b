/*
 * Fills a map with Gaussian weights for the part of the frame inside the margins, halving the size
 * first when the small analysis image is in use. An existing map of the right size is refilled in
 * place.
 */
#include "generateWeightMap.h"

#include "SbaMath.h"

std::int32_t fleshMargin(std::int32_t n, double clipAmount) {
  const std::int32_t h = static_cast<std::int32_t>(n * clipAmount) / 2;
  // With n 100 and clipAmount 0.25, h is 25 / 2 = 12 and the margin 11; an h of 0 gives 0 rather
  // than -1.
  return h != 0 ? h - 1 : 0;
}

std::int16_t generateWeightMap(std::int32_t rows, std::int32_t cols, const FleshParams &params,
                               IemTPlane<short> &map) {
  if (params.useSmallAnalysisImage) {
    rows /= 2;
    cols /= 2;
  }
  const std::int32_t mR = fleshMargin(rows, params.clipAmount);
  const std::int32_t mC = fleshMargin(cols, params.clipAmount);
  const std::int32_t mapRows = rows - 2 * mR;
  const std::int32_t mapCols = cols - 2 * mC;
  if (map.isValid() && (map.getRows() != mapRows || map.getCols() != mapCols)) return -5;
  if (!(params.axialProb > 0.0)) return -1;
  // Above 1 the logarithm turns positive and the spread has no root.
  if (params.axialProb > 1.0) return -2;
  // Chosen so that, with clipAmount 0, a point half the height from the centre has dr = f / 2, and
  // exp(-f * f / 8) is axialProb again.
  const double f = SbaMath::sqrt(-8.0 * SbaMath::log(params.axialProb));
  if (f == 0.0) return -2;
  if (!map.isValid()) map = IemTPlane<short>(mapRows, mapCols);
  const double sR = (1.0 - params.clipAmount) * rows / f;
  const double sC = (1.0 - params.clipAmount) * cols / f;
  const std::int32_t centreRow = rows / 2;
  const std::int32_t centreCol = cols / 2;
  for (std::int32_t r = mR; r < rows - mR; ++r) {
    short *const out = map.getRow(r - mR);
    const double dr = (r - centreRow) / sR;
    for (std::int32_t k = mC; k < cols - mC; ++k) {
      const double dc = (k - centreCol) / sC;
      out[k - mC] = static_cast<short>(static_cast<std::int32_t>(1000.0 * SbaMath::exp(-0.5 * (dr * dr + dc * dc))));
    }
  }
  return 0;
}
