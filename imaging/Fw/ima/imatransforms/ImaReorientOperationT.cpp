/*
 * Implements the reorient operation for a sample type fixed at compile time, so the kernel needs
 * no switch. Set-up makes sure the input holds that type, and determineOp relies on it when it
 * builds the kernel. The template bodies live here, so the types instantiated at the end are the
 * ones other code can link to.
 */
#include "ImaReorientOperationT.h"

#include <typeinfo>

#include "ImaReorientOpT.h"
#include "ImaTransformFactoryEntry.h"

namespace ima_reorient_operation_t {

DroskSmartPtr<ImaTransform> makeReorientByte() {
  return DroskSmartPtr<ImaTransform>(new ImaReorientOperationT<unsigned char>());
}

const ImaTransformFactoryEntry ImaReorientOperationByteRegistryEntry("ImaReorientOperationT<unsigned char>",
                                                                     "ReorientByte", 3, 6, makeReorientByte);

}  // namespace ima_reorient_operation_t

template <class T>
ImaReorientOperationT<T>::ImaReorientOperationT(const DroskSmartPtr<ImaTransform> &input,
                                                ImaReorientOp::Orientation orientation_)
    : ImaReorientOperationBase(input, orientation_) {}

template <class T>
ImaReorientOperationT<T>::ImaReorientOperationT(const ImaReorientOperationT &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaReorientOperationBase(other) {}

template <class T>
ImaReorientOperationT<T>::~ImaReorientOperationT() = default;

template <class T>
DroskSmartPtr<ImaTransform> ImaReorientOperationT<T>::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaReorientOperationT<T>(*this));
}

// The general template has no className body, so a new sample type needs its own specialisation,
// declared in the header too.
template <>
const char *ImaReorientOperationT<unsigned char>::className() const {
  return "ImaReorientOperationT<unsigned char>";
}

template <>
const char *ImaReorientOperationT<unsigned short>::className() const {
  return "ImaReorientOperationT<unsigned short>";
}

template <class T>
void ImaReorientOperationT<T>::setupTransform() {
  ImaReorientOperationBase::setupTransform();
  // The expected type is built from T itself, for unsigned short with a size of 2 bytes; a failure
  // of the base keeps its status.
  if (hasGoodStatus()) checkInputDataType(ImaDataType(typeid(T), sizeof(T)), -1);
}

template <class T>
DroskSmartPtr<ImaImageOp> ImaReorientOperationT<T>::determineOp(const ImaTileId &id, std::int32_t) {
  return new ImaReorientOpT<T>(DroskSmartPtr<Ima2DImage>(inputImageFor(id)), getOrientation());
}

// Must follow the member definitions above, since an explicit instantiation emits just the members
// already defined.
template class ImaReorientOperationT<unsigned char>;
template class ImaReorientOperationT<unsigned short>;
