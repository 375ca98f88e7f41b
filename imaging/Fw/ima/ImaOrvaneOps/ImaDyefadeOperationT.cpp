/*
 * Adds the sample type check to the base's set-up and builds the kernel for a request.
 */
#include "ImaDyefadeOperationT.h"

#include "ImaI16DyefadeOp.h"

template <class T>
ImaDyefadeOperationT<T>::~ImaDyefadeOperationT() = default;

template <class T>
DroskSmartPtr<ImaTransform> ImaDyefadeOperationT<T>::makeDefault() {
  return DroskSmartPtr<ImaTransform>(new ImaDyefadeOperationT<T>(DroskSmartPtr<ImaTransform>(), nullptr));
}

template <class T>
DroskSmartPtr<ImaTransform> ImaDyefadeOperationT<T>::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaDyefadeOperationT<T>(*this));
}

template <class T>
void ImaDyefadeOperationT<T>::setupTransform() {
  ImaDyefadeOperationBase::setupTransform();
  // A failure from the base is kept; the checks below run only on a good status.
  if (!hasGoodStatus()) return;
  const ImaDataType expected(ImaDataType::Short);
  if (!checkInputDataType(expected, -1)) return;
  checkOutputDataType(expected, -1);
}

template <class T>
DroskSmartPtr<ImaImageOp> ImaDyefadeOperationT<T>::determineOp(const ImaTileId &id, std::int32_t) {
  // The kernel is the 16-bit one whatever T is, so another sample type would need its own choice
  // here.
  return DroskSmartPtr<ImaImageOp>(
      new ImaI16DyefadeOp(DroskSmartPtr<Ima2DImage>(getMatchingPixelInput(id, 0, 0)), getParams()));
}

// The member bodies are visible only here, and the header declares this instantiation extern;
// another T would not link without a line of its own.
template class ImaDyefadeOperationT<short>;
