// The unsharp mask kernels for unsigned char, short and float samples in
// fixed point (A = long: 32-bit integer passes with the separable kernel's
// fixed-point tables and a power-of-two gain scale s, y = x + ((x - b) x G
// + s / 2) >> log2 s) or in single precision (A = float: float vertical
// sums, an extended-precision horizontal sum b, z = x + (x - b) x gain in
// single precision, integers rounded to nearest with ties to even). The
// bounds are held within the sample type's range. The fixed-point tables
// are unusable when the kernel has no fixed-point form, the gain no scale,
// or the scaled gain exceeds 16384.
#pragma once

#include "ImaConvolutionUnsharpMaskOp.h"

template <class T, class A>
class ImaConvolutionUnsharpMaskOpTT : public ImaConvolutionUnsharpMaskOp {
 public:
  ImaConvolutionUnsharpMaskOpTT(const DroskSmartPtr<Ima2DImage> &image, const ConstDroskSmartPtr<TscKernel> &kernel,
                                double gain, bool enlarge, bool copyEdges, bool convolve, T low, T high);
  ~ImaConvolutionUnsharpMaskOpTT() override;

  // The separable kernel's checks for T samples, then low not above high
  // (13).
  bool outputInfo(ImaOutputInfo &info, int n) override;
  void genRect(ImaRectBuffer &buffer, int n) override;

 protected:
  T low;
  T high;
};
