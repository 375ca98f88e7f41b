/*
 * Chooses the predictor by filter mode and passes the image, steps and outputs straight through.
 * The filter size matters only to the box mean; the cubic predictor ignores it.
 */
#include "aneSampleAndResidual.h"

#include "aneLaplacian.h"
#include "anePincub.h"

void aneSampleAndResidual(const IemTImage<short> &image, std::int32_t rowStep, std::int32_t colStep,
                          IemTImage<short> &samples, IemTImage<short> &residuals, std::int32_t filterMode,
                          bool useAvg, std::int32_t filterSize) {
  if (filterMode == 0)
    anePincub(image, rowStep, colStep, samples, residuals, useAvg);
  else
    aneLaplacian(image, rowStep, colStep, samples, residuals, useAvg, filterSize);
}
