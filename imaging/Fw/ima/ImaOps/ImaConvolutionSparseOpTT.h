// The sparse kernel for unsigned char, short and float samples (input and
// output of the same type): per output sample the sum over the taps, in
// kernel order, of sample x coefficient in double precision, stored
// clamped on the unrounded sum when clipping, integers rounded half away
// from zero and else kept in their low bits.
#pragma once

#include "ImaConvolutionSparseOp.h"

template <class T, class U>
class ImaConvolutionSparseOpTT : public ImaConvolutionSparseOp {
 public:
  ImaConvolutionSparseOpTT(const DroskSmartPtr<Ima2DImage> &source, const ConstDroskSmartPtr<TscKernel> &kernel,
                           bool enlarge, bool copyEdges, bool convolve, bool clip, U low, U high);
  ~ImaConvolutionSparseOpTT() override;

  bool outputInfo(ImaOutputInfo &info, int n) override;
  void genRect(ImaRectBuffer &buffer, int n) override;

 protected:
  U low;
  U high;
};
