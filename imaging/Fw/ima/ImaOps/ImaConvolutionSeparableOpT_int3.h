// The fixed-point separable convolution for three interleaved bands of
// unsigned char or short samples: each pixel's three samples are walked
// once for all bands, with the arithmetic of ImaConvolutionSeparableOpT_int.
#pragma once

#include "ImaConvolutionSeparableOpT_int.h"

template <class T>
class ImaConvolutionSeparableOpT_int3 : public ImaConvolutionSeparableOpT_int<T> {
 public:
  using ImaConvolutionSeparableOpT_int<T>::ImaConvolutionSeparableOpT_int;
  ~ImaConvolutionSeparableOpT_int3() override;

  // The base's checks, then exactly three bands (129).
  bool outputInfo(ImaOutputInfo &info, int n) override;
  void genRect(ImaRectBuffer &buffer, int n) override;
};
