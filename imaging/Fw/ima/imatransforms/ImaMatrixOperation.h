// "Matrix": every pixel replaced by the matrix times its bands (plus the
// offset column), on unsigned char, short or float images, with double
// coefficients throughout.
#pragma once

#include "ImaMatrixOperationBase.h"

class ImaMatrixOperation : public ImaMatrixOperationBase {
 public:
  explicit ImaMatrixOperation(const DroskSmartPtr<ImaTransform> &input = DroskSmartPtr<ImaTransform>(),
                              const ImaMatrix<double> &matrix = emptyMatrix());
  ImaMatrixOperation(const ImaMatrixOperation &other);
  ~ImaMatrixOperation() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  void setupTransform() override;
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t n) override;
};
