/*
 * Registers the "Matrix" operation and fixes its coefficients to double. Set-up and kernel choice
 * come from the shared base; this class adds the sample type checks and the cloning.
 */
#include "ImaMatrixOperation.h"

#include "ImaTransformFactoryEntry.h"

namespace ima_matrix_operation {

DroskSmartPtr<ImaTransform> makeMatrix() { return DroskSmartPtr<ImaTransform>(new ImaMatrixOperation()); }

const ImaTransformFactoryEntry ImaMatrixOperationRegistryEntry("ImaMatrixOperation", "Matrix", 2, 9, makeMatrix);

}  // namespace ima_matrix_operation

ImaMatrixOperation::ImaMatrixOperation(const DroskSmartPtr<ImaTransform> &input, const ImaMatrix<double> &matrix)
    : ImaMatrixOperationBase(input, matrix) {}

// The reference count base starts fresh instead of being copied, since the clone has its own
// holders.
ImaMatrixOperation::ImaMatrixOperation(const ImaMatrixOperation &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaMatrixOperationBase(other) {}

ImaMatrixOperation::~ImaMatrixOperation() = default;

DroskSmartPtr<ImaTransform> ImaMatrixOperation::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaMatrixOperation(*this));
}

void ImaMatrixOperation::setupTransform() {
  ImaMatrixOperationBase::setupTransform();
  // The output type is checked only once the base set-up and the input type have passed.
  if (hasGoodStatus() && checkInputTypeSwitchable(0)) checkOutputTypeSwitchable(0);
}

DroskSmartPtr<ImaImageOp> ImaMatrixOperation::determineOp(const ImaTileId &id, std::int32_t) {
  return chooseOp<double>(id, "ImaMatrixOperation", 267, 274);
}
