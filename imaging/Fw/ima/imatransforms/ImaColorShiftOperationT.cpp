/*
 * Provides the colour shift for a sample type fixed at compile time and registers the unsigned
 * char form. Set-up verifies that the input really has that type, which lets determineOp call the
 * matching makeOp without looking at the type again.
 */
#include "ImaColorShiftOperationT.h"

#include <typeinfo>

#include "ImaTransformFactoryEntry.h"

namespace ima_color_shift_operation_t {

DroskSmartPtr<ImaTransform> makeColorShiftByte() {
  return DroskSmartPtr<ImaTransform>(new ImaColorShiftOperationT<unsigned char>());
}

const ImaTransformFactoryEntry ImaColorShiftOperationByteRegistryEntry("ImaColorShiftOperationT<unsigned char>",
                                                                       "ColorShiftByte", 3, 9, makeColorShiftByte);

}  // namespace ima_color_shift_operation_t

template <class T>
ImaColorShiftOperationT<T>::ImaColorShiftOperationT(const DroskSmartPtr<ImaTransform> &input)
    : ImaColorShiftOperationBase(input) {}

template <class T>
ImaColorShiftOperationT<T>::ImaColorShiftOperationT(const ImaColorShiftOperationT &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaColorShiftOperationBase(other) {}

template <class T>
ImaColorShiftOperationT<T>::~ImaColorShiftOperationT() = default;

template <class T>
DroskSmartPtr<ImaTransform> ImaColorShiftOperationT<T>::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaColorShiftOperationT<T>(*this));
}

template <class T>
void ImaColorShiftOperationT<T>::setupTransform() {
  ImaColorShiftOperationBase::setupTransform();
  // Guards determineOp, which builds a kernel for T samples whatever the image holds.
  if (this->hasGoodStatus()) this->checkInputDataType(ImaDataType(typeid(T), sizeof(T)), 0);
}

template <class T>
DroskSmartPtr<ImaImageOp> ImaColorShiftOperationT<T>::determineOp(const ImaTileId &id, std::int32_t) {
  return this->template makeOp<T>(id);
}

// These match the extern template declarations in the header; another T would need an entry in
// both places and a makeOp instance in the base.
template class ImaColorShiftOperationT<unsigned char>;
template class ImaColorShiftOperationT<short>;
