// The steps that the Citras and Asea operations share on their planes: the
// neutral value of every pixel, and the weight of every block from the
// gradient of the smoothed block means.
#pragma once

#include <cstdint>
#include <vector>

#include "ImaCitrasParams.h"
#include "DroskSmartPtr.h"
#include "ImaPlaneView.h"
#include "TscKernel.h"

// The separable Gaussian of sigma over `taps` taps centred at taps / 2,
// k_i = exp(-(taps/2 - i)^2 / (2 sigma^2)), each multiplied by the inverse
// of their sum; the same vector across and down.
ConstDroskSmartPtr<TscKernel> blockToneGaussian(double sigma, std::int32_t taps);
// The same over n = 2 trunc(3 sigma) + 1 taps (one for sigma below 1/3),
// the size the block-tone steps take (in blocks).
ConstDroskSmartPtr<TscKernel> blockToneGaussian(double sigma);

// N = (R + G + B + 1) / 3 over the three bands of `rgb`, truncated toward
// zero, into the one-band `neutral` of the same size.
void blockToneNeutral(const ImaPlaneView<std::int16_t> (&rgb)[3], const ImaPlaneView<std::int16_t> &neutral);

// The weight (percent) of each squared gradient 0 to maxGradient: 100 up to
// the low threshold, a raised cosine down to minAvoidance at the high one,
// minAvoidance beyond. A threshold of -1 is derived: the high one from
// sigma (8057.2168125 / sigma^2, at least 1, at most maxGradient), the low
// one from the high one (0.1273 high - 18, at least 0). Thresholds are held
// inside the table.
std::vector<std::uint8_t> blockToneWeightTable(const ImaCitrasParams &params);

// Each block's weight from the squared gradient to its right and lower
// neighbours (held at maxGradient); the last column and row take
// minAvoidance.
void blockToneGradientWeights(const ImaCitrasParams &params, const ImaPlaneView<std::int16_t> &means,
                              const ImaPlaneView<std::uint8_t> &weights);
