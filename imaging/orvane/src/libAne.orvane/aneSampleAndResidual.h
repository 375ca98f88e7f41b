// Turns one 3-band 16-bit image into the noise estimator's sample and
// residual images: the directional cubic predictor for filterMode 0, the
// box mean otherwise. Throws the toolkit's errors (an image of fewer than 3
// planes, a step below 1, an image too small for the grid).
#pragma once

#include <cstdint>

#include "IemTImage.h"

void aneSampleAndResidual(const IemTImage<short> &image, std::int32_t rowStep, std::int32_t colStep,
                          IemTImage<short> &samples, IemTImage<short> &residuals, std::int32_t filterMode,
                          bool useAvg, std::int32_t filterSize);
