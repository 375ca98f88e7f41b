#include "MatrixAggregate.h"

namespace matrix_aggregate {

const char *const kLabel = "matrix operation";

}  // namespace matrix_aggregate

MatrixAggregate::MatrixAggregate()
    : operation(new ImaMatrixOperation(DroskSmartPtr<ImaTransform>(), ImaMatrixOperation::emptyMatrix())) {
  // A colour matrix of the pack may carry values out of range on purpose
  // for the operations after it.
  operation->setClipping(false);
  operation->setLabel(matrix_aggregate::kLabel);
  add(DroskSmartPtr<ImaTransform>(operation.get()), false);
  aliasInput(operation->getInputCP(0), "input");
  aliasOutput(operation->getOutputCP(0), "output");
}

MatrixAggregate::MatrixAggregate(const MatrixAggregate &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaTransformAggregate(other) {
  operation = DroskSmartPtr<ImaMatrixOperation>(
      dynamic_cast<ImaMatrixOperation *>(getTransform(matrix_aggregate::kLabel).get()));
}

MatrixAggregate::~MatrixAggregate() {
  // The member goes before the aggregate's own teardown of its members.
  operation.release();
}

DroskSmartPtr<ImaTransform> MatrixAggregate::clone() const {
  return DroskSmartPtr<ImaTransform>(new MatrixAggregate(*this));
}

void MatrixAggregate::setMatrix(ImaMatrix<double> matrix) { operation->setTransformMatrix(matrix); }
