/*
 * Convolution for a sample type fixed at compile time, here unsigned char. The base class does the
 * set-up, the border bookkeeping and the kernel choice; this class supplies a pad operation of the
 * same sample type and asks for the kernel of type T, with no dispatch on the image's type.
 */
#include "ImaConvolutionOperationT.h"

#include "ImaPad4OperationT.h"
#include "ImaTransformFactoryEntry.h"
#include "ImaUnits.h"
#include "imaTruncatedSample.h"

namespace ima_convolution_operation_t {

// Starts unconnected with the shared identity kernel, so the image passes through unchanged until
// a kernel is set.
DroskSmartPtr<ImaTransform> makeConvolutionByte() {
  return DroskSmartPtr<ImaTransform>(new ImaConvolutionOperationT<unsigned char>(
      DroskSmartPtr<ImaTransform>(), ImaConvolutionOperationBase::identityKernel(), ImaPadOp::EXTEND, true));
}

const ImaTransformFactoryEntry ImaConvolutionOperationByteRegistryEntry("ImaConvolutionOperationT<unsigned char>",
                                                                        "ConvolutionByte", 3, 7, makeConvolutionByte);

}  // namespace ima_convolution_operation_t

template <class T>
ImaConvolutionOperationT<T>::ImaConvolutionOperationT(const DroskSmartPtr<ImaTransform> &input,
                                                      const ConstDroskSmartPtr<TscKernel> &kernel, ImaPadOp::Pad pad,
                                                      bool convolve)
    : ImaConvolutionOperationBase(input, kernel, pad, convolve) {}

template <class T>
ImaConvolutionOperationT<T>::ImaConvolutionOperationT(const ImaConvolutionOperationT &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaConvolutionOperationBase(other) {}

template <class T>
ImaConvolutionOperationT<T>::~ImaConvolutionOperationT() = default;

template <class T>
DroskSmartPtr<ImaTransform> ImaConvolutionOperationT<T>::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaConvolutionOperationT<T>(*this));
}

// The "padValue" attribute is a double, so it is converted to T before it reaches the typed pad
// operation. The input stays null, as ensurePad makes the connection.
template <class T>
DroskSmartPtr<ImaOperation> ImaConvolutionOperationT<T>::makePad(std::int32_t left, std::int32_t right,
                                                                 std::int32_t top, std::int32_t bottom,
                                                                 ImaPadOp::Pad style, double value) const {
  return DroskSmartPtr<ImaOperation>(new ImaPad4OperationT<T>(
      DroskSmartPtr<ImaTransform>(), ImaValue(left, IMA_UNIT_PIXEL), ImaValue(right, IMA_UNIT_PIXEL),
      ImaValue(top, IMA_UNIT_PIXEL), ImaValue(bottom, IMA_UNIT_PIXEL), style, imaTruncatedSample<T>(value)));
}

// The fallback range is written as 0 to 255 rather than derived from T, which suits unsigned char;
// another T would need its own bounds.
template <class T>
DroskSmartPtr<ImaImageOp> ImaConvolutionOperationT<T>::determineOp(const ImaTileId &id, std::int32_t) {
  return this->template chooseKernel<T>(this->inputImageFor(id), this->clampRange(0, 255));
}

// Only this type is instantiated; chooseKernel must be instantiated for the same T in the base
// class's source.
template class ImaConvolutionOperationT<unsigned char>;
