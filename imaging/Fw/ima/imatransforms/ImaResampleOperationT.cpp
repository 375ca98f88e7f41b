/*
 * Fixes the resample operation to one sample type. Set-up runs the base's work and then pins the
 * input's samples to T, so that the kernel later picked for a tile can read them as T.
 */
#include "ImaResampleOperationT.h"

#include <typeinfo>

#include "ImaUnits.h"

template <class T>
ImaResampleOperationT<T>::ImaResampleOperationT(const DroskSmartPtr<ImaTransform> &input)
    : ImaResampleOperationBase(input, ImaValue(0, IMA_UNIT_ARBITRARY), ImaValue(0, IMA_UNIT_ARBITRARY),
                               ImaResamplingType::NEAREST, ImaResamplingMode::SCALEXY) {}

template <class T>
ImaResampleOperationT<T>::ImaResampleOperationT(const ImaResampleOperationT &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaResampleOperationBase(other) {}

template <class T>
ImaResampleOperationT<T>::~ImaResampleOperationT() = default;

template <class T>
DroskSmartPtr<ImaTransform> ImaResampleOperationT<T>::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaResampleOperationT<T>(*this));
}

// There is no general definition, so instantiating the template for another T needs a className of
// its own.
template <>
const char *ImaResampleOperationT<unsigned short>::className() const {
  return "ImaResampleOperationT<unsigned short>";
}

template <class T>
void ImaResampleOperationT<T>::setupTransform() {
  ImaResampleOperationBase::setupTransform();
  // Skipped after a failed base set-up, so the error reported there is the one that stands.
  if (hasGoodStatus()) checkInputDataType(ImaDataType(typeid(T), sizeof(T)), -1);
}

template <class T>
DroskSmartPtr<ImaImageOp> ImaResampleOperationT<T>::determineOp(const ImaTileId &id, std::int32_t) {
  return interpolatingKernel<T>(kernelInputs(id));
}

template class ImaResampleOperationT<unsigned short>;
