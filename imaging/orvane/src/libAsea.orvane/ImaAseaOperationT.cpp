/*
 * Narrows the base node to one sample type and builds its kernel. Set-up runs the base's checks
 * and then the type checks; determineOp reads the three tables and the settings back from the
 * node's attributes, so a kernel reflects the attributes as they stand when it is made.
 */
#include "ImaAseaOperationT.h"

#include "ImaI16AseaOp.h"
#include "getAttributeValue.h"

template <class T>
ImaAseaOperationT<T>::~ImaAseaOperationT() = default;

template <class T>
DroskSmartPtr<ImaTransform> ImaAseaOperationT<T>::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaAseaOperationT<T>(*this));
}

template <class T>
void ImaAseaOperationT<T>::setupTransform() {
  ImaAseaOperationBase::setupTransform();
  // A status set by the base is kept as it is: the type checks below run only on a good one.
  if (!hasGoodStatus()) return;
  const ImaDataType expected(ImaDataType::Short);
  if (!checkInputDataType(expected, -1)) return;
  checkOutputDataType(expected, -1);
}

template <class T>
DroskSmartPtr<ImaImageOp> ImaAseaOperationT<T>::determineOp(const ImaTileId &id, std::int32_t) {
  using Table = ConstDroskSmartPtr<Tsc1DLut>;
  return DroskSmartPtr<ImaImageOp>(new ImaI16AseaOp(
      DroskSmartPtr<Ima2DImage>(getMatchingPixelInput(id, 0, 0)), getAttributeValue<Table>(this, "redAseaLutPtr"),
      getAttributeValue<Table>(this, "greenAseaLutPtr"), getAttributeValue<Table>(this, "blueAseaLutPtr"),
      ImaCitrasParams::fromAttributes(this)));
}

template class ImaAseaOperationT<short>;
