/*
 * Gives the aggregate's set-up members of one fixed sample type and registers the unsigned char
 * form with the transform factory. The create methods return unconnected operations with neutral
 * settings, which the base class then overwrites and wires up; "padValue" alone is read here.
 */
#include "ImaUnsharpMaskOperationT.h"

#include "ImaPad4OperationT.h"
#include "ImaTransformFactoryEntry.h"
#include "ImaUnits.h"
#include "ImaUnsharpMaskSOperationT.h"
#include "declareAttribute.h"
#include "getAttributeValue.h"

namespace ima_unsharp_mask_operation_t {

// With EXTEND, the new object passes its input through until both a kernel and a gain other than 0
// are set.
DroskSmartPtr<ImaTransform> makeUnsharpMaskByte() {
  return DroskSmartPtr<ImaTransform>(new ImaUnsharpMaskOperationT<unsigned char>(
      DroskSmartPtr<ImaTransform>(), ConstDroskSmartPtr<TscKernel>(), 0.0, ImaPadOp::EXTEND));
}

const ImaTransformFactoryEntry ImaUnsharpMaskOperationByteRegistryEntry("ImaUnsharpMaskOperationT<unsigned char>",
                                                                        "UnsharpMaskByte", 3, 6, makeUnsharpMaskByte);

}  // namespace ima_unsharp_mask_operation_t

template <class T>
ImaUnsharpMaskOperationT<T>::ImaUnsharpMaskOperationT(const DroskSmartPtr<ImaTransform> &input,
                                                      const ConstDroskSmartPtr<TscKernel> &kernel, double gain,
                                                      ImaPadOp::Pad pad)
    : ImaUnsharpMaskOperationBase(input, kernel, gain, pad) {
  declareAttribute<T>("padValue", T(0), this);
}

// "padValue" is not declared again for the copy, and no pointer to it needs renewing, because
// createPadOperation looks it up by name.
template <class T>
ImaUnsharpMaskOperationT<T>::ImaUnsharpMaskOperationT(const ImaUnsharpMaskOperationT &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaUnsharpMaskOperationBase(other) {}

template <class T>
ImaUnsharpMaskOperationT<T>::~ImaUnsharpMaskOperationT() = default;

template <class T>
DroskSmartPtr<ImaTransform> ImaUnsharpMaskOperationT<T>::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaUnsharpMaskOperationT<T>(*this));
}

template <class T>
DroskSmartPtr<ImaOperation> ImaUnsharpMaskOperationT<T>::createInnerOperation() {
  return DroskSmartPtr<ImaOperation>(new ImaUnsharpMaskSOperationT<T>(
      DroskSmartPtr<ImaTransform>(), ConstDroskSmartPtr<TscKernel>(), 0.0, ImaPadOp::COPY));
}

template <class T>
DroskSmartPtr<ImaOperation> ImaUnsharpMaskOperationT<T>::createPadOperation() {
  // The zero borders and EXTEND are replaced during set-up, but the pad value is fixed at this
  // point, so a later change reaches the pad through the next set-up.
  const ImaValue zero(0, IMA_UNIT_PIXEL);
  return DroskSmartPtr<ImaOperation>(new ImaPad4OperationT<T>(
      DroskSmartPtr<ImaTransform>(), zero, zero, zero, zero, ImaPadOp::EXTEND, getAttributeValue<T>(this, "padValue")));
}

// The member definitions live in this source file, so other sources can link only against the
// types instantiated here.
template class ImaUnsharpMaskOperationT<unsigned char>;
template class ImaUnsharpMaskOperationT<short>;
