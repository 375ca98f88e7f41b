// The number of taps of the pedestal filter's Gaussian: 2 x floor(3 sigma)
// + 1 for every sigma of 0 or more. The validation, the engine and the
// adaptive sharpening kernel must agree on it.
#pragma once

#include <cstdint>

// A sigma below 0 (or not a number) counts as 0, one tap; a sigma whose
// width would not fit 32 bits answers the largest odd width that does.
std::int32_t pfdKernelWidth(double sigma);
