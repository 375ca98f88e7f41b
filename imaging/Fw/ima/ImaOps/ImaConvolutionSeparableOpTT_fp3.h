// The floating-point separable convolution for three interleaved bands,
// with tables and accumulators of type A (float or double): each pixel's
// three samples are walked once for all bands, with the arithmetic of
// ImaConvolutionSeparableOpTT_fp.
#pragma once

#include "ImaConvolutionSeparableOpTT_fp.h"

template <class T, class A>
class ImaConvolutionSeparableOpTT_fp3 : public ImaConvolutionSeparableOpTT_fp<T, A> {
 public:
  using ImaConvolutionSeparableOpTT_fp<T, A>::ImaConvolutionSeparableOpTT_fp;
  ~ImaConvolutionSeparableOpTT_fp3() override;

  // The base's checks, then exactly three bands (129).
  bool outputInfo(ImaOutputInfo &info, int n) override;
  void genRect(ImaRectBuffer &buffer, int n) override;
};
