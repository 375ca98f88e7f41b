// The graph node of a matrix operand: one "Matrix" operation labelled
// "matrix operation", without clipping, holding the empty matrix until the
// builder hands it the operand's.
#pragma once

#include "DroskSmartPtr.h"
#include "ImaMatrix.h"
#include "ImaMatrixOperation.h"
#include "ImaTransformAggregate.h"

class MatrixAggregate : public ImaTransformAggregate {
 public:
  // Exceptions while making or wiring the member reach the caller.
  MatrixAggregate();
  MatrixAggregate(const MatrixAggregate &other);
  ~MatrixAggregate() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  // The operation keeps its own copy.
  void setMatrix(ImaMatrix<double> matrix);

 private:
  DroskSmartPtr<ImaMatrixOperation> operation;
};
