// The floating-point separable convolution with coefficient tables and
// accumulators of type A (float or double), for unsigned char, short and
// float samples, any band count. With A = double it computes exactly as
// ImaConvolutionSeparableOpT<T>; the two differ only in their checks.
#pragma once

#include "ImaConvolutionSeparableOp.h"

template <class T, class A>
class ImaConvolutionSeparableOpTT_fp : public ImaConvolutionSeparableOp {
 public:
  ImaConvolutionSeparableOpTT_fp(const DroskSmartPtr<Ima2DImage> &image, const ConstDroskSmartPtr<TscKernel> &kernel,
                                 bool enlarge, bool copyEdges, bool convolve, bool clip, T low, T high);
  ~ImaConvolutionSeparableOpTT_fp() override;

  // The base's checks, then a float or double accumulator (603).
  bool outputInfo(ImaOutputInfo &info, int n) override;
  void genRect(ImaRectBuffer &buffer, int n) override;

 protected:
  T low;
  T high;
};
