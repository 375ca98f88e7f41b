#include "ImaCitrasOperationT.h"

#include "ImaI16CitrasOp.h"
#include "convertTsc1DLut.h"
#include "getAttributeValue.h"
#include "setAttributeValue.h"

template <class T>
ImaCitrasOperationT<T>::ImaCitrasOperationT(const ImaCitrasOperationT &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaCitrasOperationBase(other) {
  using Table = ConstDroskSmartPtr<Tsc1DLut>;
  setAttributeValue<Table>(this, "toneLutPtr", convertTsc1DLut<short>(getAttributeValue<Table>(&other, "toneLutPtr")));
}

template <class T>
ImaCitrasOperationT<T>::~ImaCitrasOperationT() = default;

template <class T>
DroskSmartPtr<ImaTransform> ImaCitrasOperationT<T>::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaCitrasOperationT<T>(*this));
}

template <class T>
void ImaCitrasOperationT<T>::setupTransform() {
  ImaCitrasOperationBase::setupTransform();
  if (!hasGoodStatus()) return;
  const ImaDataType expected(ImaDataType::Short);
  if (!checkInputDataType(expected, -1)) return;
  checkOutputDataType(expected, -1);
}

template <class T>
DroskSmartPtr<ImaImageOp> ImaCitrasOperationT<T>::determineOp(const ImaTileId &id, std::int32_t) {
  return DroskSmartPtr<ImaImageOp>(new ImaI16CitrasOp(DroskSmartPtr<Ima2DImage>(getMatchingPixelInput(id, 0, 0)),
                                                      getAttributeValue<ConstDroskSmartPtr<Tsc1DLut>>(this, "toneLutPtr"),
                                                      ImaCitrasParams::fromAttributes(this)));
}

template class ImaCitrasOperationT<short>;
