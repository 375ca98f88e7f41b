/*
 * Registers "MatrixByte" and passes its element type T to the shared kernel choice as the
 * coefficient type. Everything else, from attributes to band fitting, is the base's work.
 */
#include "ImaMatrixOperationT.h"

#include "ImaTransformFactoryEntry.h"

namespace ima_matrix_operation_t {

DroskSmartPtr<ImaTransform> makeMatrixByte() {
  return DroskSmartPtr<ImaTransform>(new ImaMatrixOperationT<unsigned char>());
}

const ImaTransformFactoryEntry ImaMatrixOperationByteRegistryEntry("ImaMatrixOperationT<unsigned char>",
                                                                   "MatrixByte", 3, 9, makeMatrixByte);

}  // namespace ima_matrix_operation_t

template <class T>
ImaMatrixOperationT<T>::ImaMatrixOperationT(const DroskSmartPtr<ImaTransform> &input, const ImaMatrix<double> &matrix)
    : ImaMatrixOperationBase(input, matrix) {}

// The reference count base is built anew, so the clone does not inherit the count of the
// original's holders.
template <class T>
ImaMatrixOperationT<T>::ImaMatrixOperationT(const ImaMatrixOperationT &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaMatrixOperationBase(other) {}

template <class T>
ImaMatrixOperationT<T>::~ImaMatrixOperationT() = default;

template <class T>
DroskSmartPtr<ImaTransform> ImaMatrixOperationT<T>::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaMatrixOperationT<T>(*this));
}

template <class T>
void ImaMatrixOperationT<T>::setupTransform() {
  ImaMatrixOperationBase::setupTransform();
  // The type checks run only on a good status, which keeps an earlier matrix error from being
  // followed by further checks.
  if (hasGoodStatus() && checkInputTypeSwitchable(0)) checkOutputTypeSwitchable(0);
}

template <class T>
DroskSmartPtr<ImaImageOp> ImaMatrixOperationT<T>::determineOp(const ImaTileId &id, std::int32_t) {
  // In the general kernels a coefficient of 1.5 therefore acts as 1.
  return chooseOp<T>(id, "ImaMatrixOperationT", 269, 276);
}

template class ImaMatrixOperationT<unsigned char>;
