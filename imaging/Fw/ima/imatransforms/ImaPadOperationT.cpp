#include "ImaPadOperationT.h"

#include "ImaTransformFactoryEntry.h"
#include "ImaUnits.h"

namespace ima_pad_operation_t {

DroskSmartPtr<ImaTransform> makePadByte() {
  return DroskSmartPtr<ImaTransform>(new ImaPadOperationT<unsigned char>(
      DroskSmartPtr<ImaTransform>(), ImaValue(0, IMA_UNIT_ARBITRARY), ImaPadOp::EXTEND, 0));
}

const ImaTransformFactoryEntry ImaPadOperationByteRegistryEntry("ImaPadOperationT<unsigned char>", "PadByte", 3, 6,
                                                                makePadByte);

}  // namespace ima_pad_operation_t

template <class T>
ImaPadOperationT<T>::ImaPadOperationT(const DroskSmartPtr<ImaTransform> &input, const ImaValue &width,
                                      ImaPadOp::Pad style, T value)
    : ImaPadValueOperation<ImaPadOperationBase, T>(value, input, width, style) {}

template <class T>
ImaPadOperationT<T>::ImaPadOperationT(const ImaPadOperationT &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaPadValueOperation<ImaPadOperationBase, T>(other) {}

template <class T>
ImaPadOperationT<T>::~ImaPadOperationT() = default;

template <class T>
DroskSmartPtr<ImaTransform> ImaPadOperationT<T>::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaPadOperationT<T>(*this));
}

template class ImaPadOperationT<unsigned char>;
template class ImaPadOperationT<short>;
template class ImaPadOperationT<unsigned short>;
