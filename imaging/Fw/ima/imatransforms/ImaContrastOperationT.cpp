/*
 * Contrast is applied to unsigned char images one tile at a time: set-up checks colour space and
 * sample type, then determineOp wraps a tile's input image in a pixel operation. The factory entry
 * offers the class by name through makeContrastByte.
 */
#include "ImaContrastOperationT.h"

#include <typeinfo>

#include "ImaContrastOpT.h"
#include "ImaTransformFactoryEntry.h"

namespace ima_contrast_operation_t {

// Relies on the constructor's defaults: no input yet, and contrast 1.0.
DroskSmartPtr<ImaTransform> makeContrastByte() {
  return DroskSmartPtr<ImaTransform>(new ImaContrastOperationT<unsigned char>());
}

const ImaTransformFactoryEntry ImaContrastOperationByteRegistryEntry("ImaContrastOperationT<unsigned char>",
                                                                     "ContrastByte", 3, 11, makeContrastByte);

}  // namespace ima_contrast_operation_t

template <class T>
ImaContrastOperationT<T>::ImaContrastOperationT(const DroskSmartPtr<ImaTransform> &input, double contrast)
    : ImaContrastOperationBase(input, contrast) {}

template <class T>
ImaContrastOperationT<T>::ImaContrastOperationT(const ImaContrastOperationT &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaContrastOperationBase(other) {}

template <class T>
ImaContrastOperationT<T>::~ImaContrastOperationT() = default;

template <class T>
DroskSmartPtr<ImaTransform> ImaContrastOperationT<T>::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaContrastOperationT<T>(*this));
}

// The type checks run only if the base accepted the input, and the output's only if the input's
// passed, so the first error is the one kept.
template <class T>
void ImaContrastOperationT<T>::setupTransform() {
  ImaContrastOperationBase::setupTransform();
  const ImaDataType type(typeid(T), sizeof(T));
  if (hasGoodStatus() && checkInputDataType(type, 0)) checkOutputDataType(type, 0);
}

// The contrast is read anew for each tile and handed to the operation by value.
template <class T>
DroskSmartPtr<ImaImageOp> ImaContrastOperationT<T>::determineOp(const ImaTileId &id, std::int32_t) {
  const double contrast = this->getContrast();
  return DroskSmartPtr<ImaImageOp>(new ImaContrastOpT<T>(this->getMatchingPixelInput(id, 0, -1), contrast));
}

template class ImaContrastOperationT<unsigned char>;
