// The double-precision unsharp mask kernel for unsigned char, short and
// float samples: the horizontal sums of each source line are made once and
// kept in a ring of kernel-height lines, b is the vertical sum over the
// ring, p = x + (x - b) x gain. Integer samples take low or high (truncated
// toward zero) outside the bounds, else p rounded half away from zero;
// float samples p clamped. Its tables always build; it takes any bounds
// (integer results beyond the sample type are held at its ends).
#pragma once

#include "ImaConvolutionUnsharpMaskOp.h"

template <class T, class A, class B>
class ImaConvolutionUnsharpMaskOpT_old : public ImaConvolutionUnsharpMaskOp {
 public:
  ImaConvolutionUnsharpMaskOpT_old(const DroskSmartPtr<Ima2DImage> &image, const ConstDroskSmartPtr<TscKernel> &kernel,
                                   double gain, bool enlarge, bool copyEdges, bool convolve, B low, B high);
  ~ImaConvolutionUnsharpMaskOpT_old() override;

  bool outputInfo(ImaOutputInfo &info, int n) override;
  void genRect(ImaRectBuffer &buffer, int n) override;

 protected:
  B low;
  B high;
};
