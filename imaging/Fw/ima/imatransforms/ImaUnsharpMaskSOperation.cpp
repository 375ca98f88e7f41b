/*
 * Runs the separable unsharp mask on whatever supported sample type the image has, deciding at run
 * time. setupTransform first lets the base class check style and kernel, then checks the input's
 * type; determineOp later turns the output's type into the matching chooseKernel instance.
 */
#include "ImaUnsharpMaskSOperation.h"

#include "ImaCoreMisc.h"
#include "ImaImageOutputCP.h"
#include "ImaTransformFactoryEntry.h"

namespace ima_unsharp_mask_s_operation {

// COPY is a style the base class's set-up accepts; EXTEND would be refused even without a kernel.
DroskSmartPtr<ImaTransform> makeUnsharpMaskS() {
  return DroskSmartPtr<ImaTransform>(new ImaUnsharpMaskSOperation(
      DroskSmartPtr<ImaTransform>(), ConstDroskSmartPtr<TscKernel>(), 0.0, ImaPadOp::COPY));
}

const ImaTransformFactoryEntry ImaUnsharpMaskSOperationRegistryEntry("ImaUnsharpMaskSOperation", "UnsharpMaskS", 2, 6,
                                                                     makeUnsharpMaskS);

}  // namespace ima_unsharp_mask_s_operation

ImaUnsharpMaskSOperation::ImaUnsharpMaskSOperation(const DroskSmartPtr<ImaTransform> &input,
                                                   const ConstDroskSmartPtr<TscKernel> &kernel, double gain,
                                                   ImaPadOp::Pad pad)
    : ImaUnsharpMaskSOperationBase(input, kernel, gain, pad) {}

ImaUnsharpMaskSOperation::ImaUnsharpMaskSOperation(const ImaUnsharpMaskSOperation &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaUnsharpMaskSOperationBase(other) {}

ImaUnsharpMaskSOperation::~ImaUnsharpMaskSOperation() = default;

DroskSmartPtr<ImaTransform> ImaUnsharpMaskSOperation::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaUnsharpMaskSOperation(*this));
}

// The type is checked only while the status is good, so an error from the base class is not
// replaced by a later one.
void ImaUnsharpMaskSOperation::setupTransform() {
  ImaUnsharpMaskSOperationBase::setupTransform();
  if (hasGoodStatus()) checkInputTypeSwitchable(-1);
}

// The type is asked for again at each call, so nothing about it is stored between set-up and tile.
// An unsupported type leaves by an exception, which is why no return follows the last call.
DroskSmartPtr<ImaImageOp> ImaUnsharpMaskSOperation::determineOp(const ImaTileId &id, std::int32_t) {
  const ImaDataType type = getPrimaryImageOutput()->commonPrecision();
  if (type == ImaDataType::UnsignedChar) return chooseKernel<unsigned char>(id);
  if (type == ImaDataType::Short) return chooseKernel<short>(id);
  if (type == ImaDataType::Float) return chooseKernel<float>(id);
  ImaCoreMisc::throwUnsupportedDataType(type, className(), "ImaUnsharpMaskSOperation", __LINE__);
}
