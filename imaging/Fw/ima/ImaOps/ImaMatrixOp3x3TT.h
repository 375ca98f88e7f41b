// The matrix kernel of a 3x3 matrix on three-band images: the three dot
// products unrolled, the clip test hoisted out of the pixel loop; the same
// sums, clamps and roundings as the general kernel.
#pragma once

#include "ImaMatrixOpBase.h"

template <class T, class M>
class ImaMatrixOp3x3TT : public ImaMatrixOpBase {
 public:
  ImaMatrixOp3x3TT(const DroskSmartPtr<Ima2DImage> &input, const ImaMatrixBase &matrix, std::int32_t outputBands,
                   double minimum, double maximum, bool clip);
  ~ImaMatrixOp3x3TT() override;

  bool outputInfo(ImaOutputInfo &info, int n) override;
  void genRect(ImaRectBuffer &buffer, int n) override;

 private:
  template <bool Clip>
  void run(ImaRectBuffer &source, ImaRectBuffer &buffer) const;

  ImaMatrix<M> matrix;
  T minValue;
  T maxValue;
};

extern template class ImaMatrixOp3x3TT<unsigned char, double>;
extern template class ImaMatrixOp3x3TT<short, double>;
extern template class ImaMatrixOp3x3TT<float, double>;
