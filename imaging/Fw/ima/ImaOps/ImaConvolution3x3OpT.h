// The 3 x 3 kernel for unsigned char, short and float samples: the nine
// coefficients held in window order (turned by half a turn when
// convolving), the sum formed in double precision from the upper-left
// product on, row by row, left to right. Integer results are clamped on the
// unrounded sum when clipping, else rounded half away from zero and kept in
// their low bits.
#pragma once

#include "ImaConvolution3x3Op.h"

template <class T>
class ImaConvolution3x3OpT : public ImaConvolution3x3Op {
 public:
  ImaConvolution3x3OpT(const DroskSmartPtr<Ima2DImage> &image, const ConstDroskSmartPtr<TscKernel> &kernel,
                       bool enlarge, bool copyEdges, bool convolve, bool clip, T low, T high);
  ~ImaConvolution3x3OpT() override;

  // The base's checks, then samples of type T (603) and, when clipping, low
  // not above high (13).
  bool outputInfo(ImaOutputInfo &info, int n) override;
  void genRect(ImaRectBuffer &buffer, int n) override;

 protected:
  double coefficients[9] = {};
  T low;
  T high;
};
