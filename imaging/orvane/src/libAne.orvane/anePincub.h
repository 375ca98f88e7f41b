// The directional cubic predictor of the noise estimator: at every grid
// point and band the best of four line predictions of the centre, the
// residual (prediction minus centre) and the sample (the centre, or with
// useAvg the mean of the 17 pixels used). Integer arithmetic only.
#pragma once

#include <cstdint>

#include "IemTImage.h"

void anePincub(const IemTImage<short> &image, std::int32_t rowStep, std::int32_t colStep, IemTImage<short> &samples,
               IemTImage<short> &residuals, bool useAvg);
