// The floating-point separable convolution with double coefficients and
// accumulators, for unsigned char, short and float samples, any band
// count. Integer results are rounded half away from zero; with `clip` they
// are clamped to [low, high] (compared before rounding). It computes as
// ImaConvolutionSeparableOpTT_fp<T, double> and checks the clamp range
// instead of the accumulator.
#pragma once

#include "ImaConvolutionSeparableOpTT_fp.h"

template <class T>
class ImaConvolutionSeparableOpT : public ImaConvolutionSeparableOpTT_fp<T, double> {
 public:
  using ImaConvolutionSeparableOpTT_fp<T, double>::ImaConvolutionSeparableOpTT_fp;
  ~ImaConvolutionSeparableOpT() override;

  // The base's checks, then low <= high when clipping (13).
  bool outputInfo(ImaOutputInfo &info, int n) override;
};
