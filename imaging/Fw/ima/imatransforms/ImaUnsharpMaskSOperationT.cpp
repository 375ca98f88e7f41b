/*
 * Fixes the separable unsharp mask to a sample type chosen at compile time. The set-up refuses an
 * input of another type, and determineOp then goes straight to the matching chooseKernel instance.
 */
#include "ImaUnsharpMaskSOperationT.h"

#include <typeinfo>

template <class T>
ImaUnsharpMaskSOperationT<T>::ImaUnsharpMaskSOperationT(const DroskSmartPtr<ImaTransform> &input,
                                                        const ConstDroskSmartPtr<TscKernel> &kernel, double gain,
                                                        ImaPadOp::Pad pad)
    : ImaUnsharpMaskSOperationBase(input, kernel, gain, pad) {}

template <class T>
ImaUnsharpMaskSOperationT<T>::ImaUnsharpMaskSOperationT(const ImaUnsharpMaskSOperationT &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaUnsharpMaskSOperationBase(other) {}

template <class T>
ImaUnsharpMaskSOperationT<T>::~ImaUnsharpMaskSOperationT() = default;

template <class T>
DroskSmartPtr<ImaTransform> ImaUnsharpMaskSOperationT<T>::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaUnsharpMaskSOperationT<T>(*this));
}

// The type check runs last and only on a good status, so an error about style, kernel or size is
// kept.
template <class T>
void ImaUnsharpMaskSOperationT<T>::setupTransform() {
  ImaUnsharpMaskSOperationBase::setupTransform();
  if (this->hasGoodStatus()) this->checkInputDataType(ImaDataType(typeid(T), sizeof(T)), -1);
}

// T is used without asking the image for its type; the check in setupTransform is what this relies
// on.
template <class T>
DroskSmartPtr<ImaImageOp> ImaUnsharpMaskSOperationT<T>::determineOp(const ImaTileId &id, std::int32_t) {
  return this->template chooseKernel<T>(id);
}

template class ImaUnsharpMaskSOperationT<unsigned char>;
template class ImaUnsharpMaskSOperationT<short>;
template class ImaUnsharpMaskSOperationT<float>;
