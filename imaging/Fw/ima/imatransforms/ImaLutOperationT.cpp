/*
 * Applies a look-up table for an element type fixed at compile time. Set-up goes on only when both
 * input and output have type T, then converts an attribute table to the output's type. A render
 * therefore makes no choice by type, only between passing the image through, using the prepared
 * table and fetching one from the input.
 */
#include "ImaLutOperationT.h"

#include <typeinfo>

#include "ImaLutOpT.h"
#include "ImaNopOp.h"
#include "ImaTransformFactoryEntry.h"

namespace ima_lut_operation_t {

DroskSmartPtr<ImaTransform> makeLutByte() {
  return DroskSmartPtr<ImaTransform>(new ImaLutOperationT<unsigned char>());
}

const ImaTransformFactoryEntry ImaLutOperationByteRegistryEntry("ImaLutOperationT<unsigned char>", "LUTByte", 3, 12,
                                                                makeLutByte);

}  // namespace ima_lut_operation_t

template <class T>
ImaLutOperationT<T>::ImaLutOperationT(const DroskSmartPtr<ImaTransform> &input, const LutPointer &table)
    : ImaLutOperationBase(input, table) {}

template <class T>
ImaLutOperationT<T>::ImaLutOperationT(const ImaLutOperationT &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaLutOperationBase(other) {}

template <class T>
ImaLutOperationT<T>::~ImaLutOperationT() = default;

template <class T>
DroskSmartPtr<ImaTransform> ImaLutOperationT<T>::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaLutOperationT<T>(*this));
}

template <class T>
void ImaLutOperationT<T>::setupTransform() {
  ImaLutOperationBase::setupTransform();
  const ImaDataType type(typeid(T), sizeof(T));
  // The output is tested as well as the input, because convertLut takes its target type from the
  // output while determineOp builds a kernel for T.
  if (!hasGoodStatus() || !checkInputDataType(type, 0) || !checkOutputDataType(type, 0)) return;
  if (!lutFromInput) convertLut();
}

template <class T>
DroskSmartPtr<ImaImageOp> ImaLutOperationT<T>::determineOp(const ImaTileId &id, std::int32_t) {
  const DroskSmartPtr<Ima2DImage> image(getMatchingPixelInput(id, 0, 0));
  const auto values = valueOp();
  if (values.isNull()) return DroskSmartPtr<ImaImageOp>(new ImaNopOp(image));
  // A table from the attribute goes to the kernel as a table, so that a
  // several-channel table on a one-band image gives the kernel the output
  // bands the set-up promised.
  if (!lutFromInput) return DroskSmartPtr<ImaImageOp>(new ImaLutOpT<T>(image, preparedLut));
  return DroskSmartPtr<ImaImageOp>(new ImaLutOpT<T>(image, values));
}

// The member templates are defined in this source file, so another element type needs its own
// instantiation here to link elsewhere, and a registry entry of its own to be made by name.
template class ImaLutOperationT<unsigned char>;
