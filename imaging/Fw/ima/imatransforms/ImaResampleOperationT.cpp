#include "ImaResampleOperationT.h"

#include <limits>
#include <typeinfo>

#include "ImaIntResampleOpT.h"
#include "ImaResampleOpT.h"
#include "ImaResampleUserOpT.h"
#include "ImaUnits.h"
#include "imaHeldSample.h"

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

template <>
const char *ImaResampleOperationT<unsigned short>::className() const {
  return "ImaResampleOperationT<unsigned short>";
}

template <class T>
void ImaResampleOperationT<T>::setupTransform() {
  ImaResampleOperationBase::setupTransform();
  if (hasGoodStatus()) checkInputDataType(ImaDataType(typeid(T), sizeof(T)), -1);
}

template <class T>
DroskSmartPtr<ImaImageOp> ImaResampleOperationT<T>::determineOp(const ImaTileId &id, std::int32_t) {
  const KernelInputs k = kernelInputs(id);
  const T low = imaHeldSample<T>(k.low), high = imaHeldSample<T>(k.high);
  if (k.function != nullptr)
    return new ImaResampleUserOpT<T>(k.image, k.width, k.height, k.function, k.size, k.function, k.size, low, high);
  if (integerMath->getValue() && k.high < 1048576.0)
    return new ImaIntResampleOpT<T>(k.image, k.width, k.height, k.type, low, high);
  return new ImaResampleOpT<T>(k.image, k.width, k.height, k.type, low, high);
}

template class ImaResampleOperationT<unsigned short>;
