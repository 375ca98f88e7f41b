// The floating-point separable convolution with double coefficients and
// accumulators, for unsigned char, short and float samples, any band
// count. Integer results are rounded half away from zero; with `clip` they
// are clamped to [low, high] (compared before rounding).
#pragma once

#include "ImaConvolutionSeparableOp.h"

template <class T>
class ImaConvolutionSeparableOpT : public ImaConvolutionSeparableOp {
 public:
  ImaConvolutionSeparableOpT(const DroskSmartPtr<Ima2DImage> &image, const ConstDroskSmartPtr<TscKernel> &kernel,
                             bool enlarge, bool copyEdges, bool convolve, bool clip, T low, T high);
  ~ImaConvolutionSeparableOpT() override;

  // The base's checks, then low <= high when clipping (13).
  bool outputInfo(ImaOutputInfo &info, int n) override;
  void genRect(ImaRectBuffer &buffer, int n) override;

 protected:
  T low;
  T high;
};
