#include "ImaPad4OperationT.h"

#include "ImaTransformFactoryEntry.h"
#include "ImaUnits.h"

namespace ima_pad4_operation_t {

DroskSmartPtr<ImaTransform> makePad4Byte() {
  const ImaValue zero(0, IMA_UNIT_ARBITRARY);
  return DroskSmartPtr<ImaTransform>(new ImaPad4OperationT<unsigned char>(DroskSmartPtr<ImaTransform>(), zero, zero,
                                                                          zero, zero, ImaPadOp::EXTEND, 0));
}

const ImaTransformFactoryEntry ImaPad4OperationByteRegistryEntry("ImaPad4OperationT<unsigned char>", "Pad4Byte", 3,
                                                                 6, makePad4Byte);

}  // namespace ima_pad4_operation_t

template <class T>
ImaPad4OperationT<T>::ImaPad4OperationT(const DroskSmartPtr<ImaTransform> &input, const ImaValue &left,
                                        const ImaValue &right, const ImaValue &top, const ImaValue &bottom,
                                        ImaPadOp::Pad style, T value)
    : ImaPadValueOperation<ImaPad4OperationBase, T>(value, input, left, right, top, bottom, style) {}

template <class T>
ImaPad4OperationT<T>::ImaPad4OperationT(const ImaPad4OperationT &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaPadValueOperation<ImaPad4OperationBase, T>(other) {}

template <class T>
ImaPad4OperationT<T>::~ImaPad4OperationT() = default;

template <class T>
DroskSmartPtr<ImaTransform> ImaPad4OperationT<T>::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaPad4OperationT<T>(*this));
}

template class ImaPad4OperationT<unsigned char>;
template class ImaPad4OperationT<short>;
template class ImaPad4OperationT<float>;
