// "MatrixByte" (T = unsigned char): the matrix operation whose general
// kernels hold the coefficients as unsigned 8-bit integers (each truncated
// toward zero to its low byte); the 3x3 and fixed-point kernels keep the
// double coefficients.
#pragma once

#include "ImaMatrixOperationBase.h"

template <class T>
class ImaMatrixOperationT : public ImaMatrixOperationBase {
 public:
  explicit ImaMatrixOperationT(const DroskSmartPtr<ImaTransform> &input = DroskSmartPtr<ImaTransform>(),
                               const ImaMatrix<double> &matrix = emptyMatrix());
  ImaMatrixOperationT(const ImaMatrixOperationT &other);
  ~ImaMatrixOperationT() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  void setupTransform() override;
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t n) override;
};

extern template class ImaMatrixOperationT<unsigned char>;
