// The general matrix kernel: any band counts (at most 12 input bands),
// coefficients of type M (double, or unsigned char for "MatrixByte"),
// samples of type T (unsigned char, short, float). Output band r is the
// dot product of row r with the pixel's bands, accumulated in order;
// integer results are clamped (with clip) and rounded half away from zero,
// or wrap to the low bits without clip.
#pragma once

#include "ImaMatrixOpBase.h"

template <class T, class M>
class ImaMatrixOpTT : public ImaMatrixOpBase {
 public:
  ImaMatrixOpTT(const DroskSmartPtr<Ima2DImage> &input, const ImaMatrixBase &matrix, std::int32_t outputBands,
                double minimum, double maximum, bool clip);
  ~ImaMatrixOpTT() override;

  bool outputInfo(ImaOutputInfo &info, int n) override;
  void genRect(ImaRectBuffer &buffer, int n) override;

 protected:
  // With `offset`, the matrix's last column is added to each row's sum.
  ImaMatrixOpTT(const DroskSmartPtr<Ima2DImage> &input, const ImaMatrixBase &matrix, std::int32_t outputBands,
                double minimum, double maximum, bool clip, bool offset);

  ImaMatrix<M> matrix;
  T minValue;
  T maxValue;
  bool offset;
};

extern template class ImaMatrixOpTT<unsigned char, double>;
extern template class ImaMatrixOpTT<short, double>;
extern template class ImaMatrixOpTT<float, double>;
extern template class ImaMatrixOpTT<unsigned char, unsigned char>;
extern template class ImaMatrixOpTT<short, unsigned char>;
extern template class ImaMatrixOpTT<float, unsigned char>;
