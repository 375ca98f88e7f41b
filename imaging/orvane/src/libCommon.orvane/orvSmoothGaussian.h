// Gaussian smoothing of a histogram held as floats: `count` values (at
// least 1) padded with `halfWidth` copies of the first and of the last,
// then each value replaced by the sum of the padded neighbourhood weighted
// with the unnormalised taps (0.3989423241103187 / sigma) ×
// exp(−t² / (2 sigma²)), t = −halfWidth … halfWidth, summed in extended
// precision. The caller supplies the taps (2 halfWidth + 1 floats) and the
// padded copy (count + 2 halfWidth floats); `destination` may be `source`.
#pragma once

#include <cstdint>

void orvSmoothGaussian(const float *source, std::int32_t count, float sigma, std::int32_t halfWidth, float *taps,
                       float *padded, float *destination);
