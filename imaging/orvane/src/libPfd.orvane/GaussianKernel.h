// The Gaussian taps and blur that the belief-map sharpening filter shares
// with the pedestal filter.
#pragma once

#include <cstdint>
#include <vector>

#include "IemTPlane.h"

class GaussianKernel {
 public:
  // 2 x trunc(3 sigma + 1) - 1 normalised taps; the sum is formed in
  // extended precision. A sigma of 0 gives the one tap 1; a negative sigma
  // is "Bad argument".
  static void build(std::vector<double> &taps, double sigma);
  // The input padded by mirroring (the image graph's pad kernel) and
  // convolved with the taps in both directions (its fixed-point separable
  // kernel), limited to 0 ... 4095, into an output of the input's size. The
  // padded plane lives in the scratch plane when one with room for it is
  // given, else in storage of its own.
  static void apply(IemTPlane<short> &output, const std::vector<double> &taps, const IemTPlane<short> &input,
                    const IemTPlane<short> *scratch = nullptr);
};
