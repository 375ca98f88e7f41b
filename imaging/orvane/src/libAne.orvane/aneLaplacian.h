// The box-mean predictor of the noise estimator: at every grid point and
// band the truncated mean L of the 3 x 3 (filterSize 3) or 5 x 5 (any other
// size) box around the centre P; residual L - P, sample L with useAvg, else
// P.
#pragma once

#include <cstdint>

#include "IemTImage.h"

void aneLaplacian(const IemTImage<short> &image, std::int32_t rowStep, std::int32_t colStep,
                  IemTImage<short> &samples, IemTImage<short> &residuals, bool useAvg, std::int32_t filterSize);
