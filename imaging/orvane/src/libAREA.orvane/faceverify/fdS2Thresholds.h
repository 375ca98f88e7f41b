// The quantisation thresholds of the face verifier's wavelet codes: per
// gain step and band of levels 1 to 4 (1 H, 1 V, 2 H, ... 4 V), outer low,
// inner low, inner high, outer high. Each step's values are the first
// step's divided by 1.4142 to its power, but as trained: a few differ from
// the correctly rounded quotient in the last bit.
#pragma once

#include <array>

using FDS2ThresholdTable = std::array<std::array<std::array<float, 4>, 8>, 5>;

extern const FDS2ThresholdTable kFDS2Thresholds;
