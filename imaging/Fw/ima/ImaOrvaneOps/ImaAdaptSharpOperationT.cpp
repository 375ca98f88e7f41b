#include "ImaAdaptSharpOperationT.h"

#include "ImaAdaptSharpOpT.h"
#include "convertTsc1DLut.h"
#include "getAttributeValue.h"
#include "setAttributeValue.h"

template <class T>
ImaAdaptSharpOperationT<T>::ImaAdaptSharpOperationT(const ImaAdaptSharpOperationT &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaAdaptSharpOperationBase(other) {
  using Table = ConstDroskSmartPtr<Tsc1DLut>;
  setAttributeValue<Table>(this, "noiseTablePtr",
                           convertTsc1DLut<double>(getAttributeValue<Table>(&other, "noiseTablePtr")));
}

template <class T>
ImaAdaptSharpOperationT<T>::~ImaAdaptSharpOperationT() = default;

template <class T>
DroskSmartPtr<ImaTransform> ImaAdaptSharpOperationT<T>::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaAdaptSharpOperationT<T>(*this));
}

template <class T>
void ImaAdaptSharpOperationT<T>::setupTransform() {
  ImaAdaptSharpOperationBase::setupTransform();
  if (!hasGoodStatus()) return;
  if (checkInputDataType(ImaDataType(ImaDataType::Short), 0)) clearStatus();
}

template <class T>
DroskSmartPtr<ImaImageOp> ImaAdaptSharpOperationT<T>::determineOp(const ImaTileId &id, std::int32_t) {
  return DroskSmartPtr<ImaImageOp>(
      new ImaAdaptSharpOpT<T>(DroskSmartPtr<Ima2DImage>(getMatchingPixelInput(id, 0, 0)), getParams()));
}

template class ImaAdaptSharpOperationT<short>;
