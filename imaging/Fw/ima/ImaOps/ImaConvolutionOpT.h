// The general convolution kernel for unsigned char, short and float
// samples: each output sample is the double-precision sum of the window
// times the kernel (mirrored when convolving). Integer results are clamped
// on the unrounded sum when clipping, else rounded half away from zero and
// kept in their low bits.
#pragma once

#include <memory>

#include "ImaConvolutionOp.h"

template <class T>
class ImaConvolutionOpT : public ImaConvolutionOp {
 public:
  ImaConvolutionOpT(const DroskSmartPtr<Ima2DImage> &image, const ConstDroskSmartPtr<TscKernel> &kernel, bool enlarge,
                    bool copyEdges, bool convolve, bool clip, T low, T high);
  ~ImaConvolutionOpT() override;

  bool outputInfo(ImaOutputInfo &info, int n) override;
  void genRect(ImaRectBuffer &buffer, int n) override;

 protected:
  T low;
  T high;
  // The kernel in window order (row by row, left to right), mirrored when
  // convolving; empty without a kernel.
  std::unique_ptr<double[]> coefficientTable;
};
