/*
 * Ties the Arf operation to signed 16-bit samples. Set-up must find short at both ends, and each
 * kernel request builds a new op over the matching input tile from the table and settings as they
 * stand then. clone() goes through the copy constructor, so a clone works on a tone table of its
 * own.
 */
#include "ImaArfOperationT.h"

#include "ImaI16ArfOp.h"
#include "convertTsc1DLut.h"
#include "getAttributeValue.h"
#include "setAttributeValue.h"

template <class T>
ImaArfOperationT<T>::ImaArfOperationT(const ImaArfOperationT &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaArfOperationBase(other) {
  using Table = ConstDroskSmartPtr<Tsc1DLut>;
  setAttributeValue<Table>(this, "toneLutPtr", convertTsc1DLut<short>(getAttributeValue<Table>(&other, "toneLutPtr")));
}

template <class T>
ImaArfOperationT<T>::~ImaArfOperationT() = default;

template <class T>
DroskSmartPtr<ImaTransform> ImaArfOperationT<T>::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaArfOperationT<T>(*this));
}

template <class T>
void ImaArfOperationT<T>::setupTransform() {
  ImaArfOperationBase::setupTransform();
  if (!hasGoodStatus()) return;
  const ImaDataType expected(ImaDataType::Short);
  // A failed input check ends the set-up here, so the output check does not run after it.
  if (!checkInputDataType(expected, -1)) return;
  checkOutputDataType(expected, -1);
}

template <class T>
DroskSmartPtr<ImaImageOp> ImaArfOperationT<T>::determineOp(const ImaTileId &id, std::int32_t) {
  return DroskSmartPtr<ImaImageOp>(
      new ImaI16ArfOp(DroskSmartPtr<Ima2DImage>(getMatchingPixelInput(id, 0, 0)), getToneLut(), getParams()));
}

template class ImaArfOperationT<short>;
