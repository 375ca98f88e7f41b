/*
 * Supplies the parts of an unsharp mask that depend on the sample type. From the input's common
 * precision it picks an inner operation and a padding operation of the same type, for unsigned
 * char, short or float samples. Both are returned unconnected and with neutral settings (no input,
 * no kernel, gain 0, margins of 0), so they have no effect of their own until their receiver
 * configures them.
 */
#include "ImaUnsharpMaskOperation.h"

#include "ImaCoreMisc.h"
#include "ImaImageInputCP.h"
#include "ImaPad4OperationT.h"
#include "ImaTransformFactoryEntry.h"
#include "ImaUnits.h"
#include "ImaUnsharpMaskSOperationT.h"
#include "declareAttribute.h"
#include "getAttributeValue.h"
#include "imaTruncatedSample.h"

namespace ima_unsharp_mask_operation {

DroskSmartPtr<ImaTransform> makeUnsharpMask() {
  return DroskSmartPtr<ImaTransform>(new ImaUnsharpMaskOperation(
      DroskSmartPtr<ImaTransform>(), ConstDroskSmartPtr<TscKernel>(), 0.0, ImaPadOp::EXTEND));
}

const ImaTransformFactoryEntry ImaUnsharpMaskOperationRegistryEntry("ImaUnsharpMaskOperation", "UnsharpMask", 2, 6,
                                                                    makeUnsharpMask);

// T must be the sample type of the image to be padded, since value is already a sample of that
// type. The four zero margins are given in pixels and have to be set before the operation adds a
// border.
template <class T>
DroskSmartPtr<ImaOperation> pad4(T value) {
  const ImaValue zero(0, IMA_UNIT_PIXEL);
  return DroskSmartPtr<ImaOperation>(
      new ImaPad4OperationT<T>(DroskSmartPtr<ImaTransform>(), zero, zero, zero, zero, ImaPadOp::EXTEND, value));
}

}  // namespace ima_unsharp_mask_operation

ImaUnsharpMaskOperation::ImaUnsharpMaskOperation(const DroskSmartPtr<ImaTransform> &input,
                                                 const ConstDroskSmartPtr<TscKernel> &kernel, double gain,
                                                 ImaPadOp::Pad pad)
    : ImaUnsharpMaskOperationBase(input, kernel, gain, pad) {
  // Kept as a double whatever the input's type, because that type is not known until an input is
  // connected; createPadOperation converts it.
  declareAttribute<double>("padValue", 0.0, this);
}

ImaUnsharpMaskOperation::ImaUnsharpMaskOperation(const ImaUnsharpMaskOperation &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaUnsharpMaskOperationBase(other) {}

ImaUnsharpMaskOperation::~ImaUnsharpMaskOperation() = default;

DroskSmartPtr<ImaTransform> ImaUnsharpMaskOperation::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaUnsharpMaskOperation(*this));
}

DroskSmartPtr<ImaOperation> ImaUnsharpMaskOperation::createInnerOperation() {
  // The primary input must be connected by now, as its precision decides the template argument.
  const ImaDataType type = getPrimaryImageInput()->commonPrecision();
  const DroskSmartPtr<ImaTransform> none;
  const ConstDroskSmartPtr<TscKernel> noKernel;
  if (type == ImaDataType::UnsignedChar)
    return DroskSmartPtr<ImaOperation>(
        new ImaUnsharpMaskSOperationT<unsigned char>(none, noKernel, 0.0, ImaPadOp::COPY));
  if (type == ImaDataType::Short)
    return DroskSmartPtr<ImaOperation>(new ImaUnsharpMaskSOperationT<short>(none, noKernel, 0.0, ImaPadOp::COPY));
  if (type == ImaDataType::Float)
    return DroskSmartPtr<ImaOperation>(new ImaUnsharpMaskSOperationT<float>(none, noKernel, 0.0, ImaPadOp::COPY));
  // This call throws, which is why no return follows. Support for a further type needs a branch
  // here and in createPadOperation, or the two would disagree.
  ImaCoreMisc::throwUnsupportedDataType(type, className(), "ImaUnsharpMaskOperation", __LINE__);
}

DroskSmartPtr<ImaOperation> ImaUnsharpMaskOperation::createPadOperation() {
  const ImaDataType type = getPrimaryImageInput()->commonPrecision();
  // Read when the operation is created, so this function passes on the value as it stands at that
  // moment.
  const double value = getAttributeValue<double>(this, "padValue");
  if (type == ImaDataType::UnsignedChar)
    return ima_unsharp_mask_operation::pad4<unsigned char>(imaTruncatedSample<unsigned char>(value));
  if (type == ImaDataType::Short) return ima_unsharp_mask_operation::pad4<short>(imaTruncatedSample<short>(value));
  // Float needs no fitting to an integer range, so a plain cast is enough; it rounds a double such
  // as 0.1 to float precision.
  if (type == ImaDataType::Float) return ima_unsharp_mask_operation::pad4<float>(static_cast<float>(value));
  ImaCoreMisc::throwUnsupportedDataType(type, className(), "ImaUnsharpMaskOperation", __LINE__);
}
