/*
 * Adds the sample type check to the base's set-up, and builds a kernel from the settings and table
 * as they stand at each determineOp call.
 */
#include "ImaPfdOperationT.h"

#include "ImaPfdOp.h"
#include "getAttributeValue.h"

template <class T>
ImaPfdOperationT<T>::~ImaPfdOperationT() = default;

template <class T>
DroskSmartPtr<ImaTransform> ImaPfdOperationT<T>::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaPfdOperationT<T>(*this));
}

template <class T>
void ImaPfdOperationT<T>::setupTransform() {
  ImaPfdOperationBase::setupTransform();
  // When the base's set-up has failed, its status is left as it is and the type check is skipped.
  if (!hasGoodStatus()) return;
  checkInputDataType(ImaDataType(ImaDataType::Short), -1);
}

template <class T>
DroskSmartPtr<ImaImageOp> ImaPfdOperationT<T>::determineOp(const ImaTileId &id, std::int32_t) {
  PfdParams params;
  readParams(params);
  return DroskSmartPtr<ImaImageOp>(new ImaPfdOp<T>(DroskSmartPtr<Ima2DImage>(getMatchingPixelInput(id, 0, 0)),
                                                   getAttributeValue<ConstDroskSmartPtr<Tsc1DLut>>(this, "toneLutPtr"),
                                                   &params));
}

template class ImaPfdOperationT<short>;
