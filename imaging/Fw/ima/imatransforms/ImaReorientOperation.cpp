/*
 * Builds a reorient kernel for the sample type found on the output when a tile is asked for, so
 * one class serves three types. Set-up first lets the base prepare the output and then checks the
 * input's type; determineOp joins the input image, the orientation and the matching kernel.
 */
#include "ImaReorientOperation.h"

#include "ImaCoreMisc.h"
#include "ImaImageOutputCP.h"
#include "ImaReorientOpT.h"
#include "ImaTransformFactoryEntry.h"

namespace ima_reorient_operation {

DroskSmartPtr<ImaTransform> makeReorient() { return DroskSmartPtr<ImaTransform>(new ImaReorientOperation()); }

const ImaTransformFactoryEntry ImaReorientOperationRegistryEntry("ImaReorientOperation", "Reorient", 2, 6,
                                                                 makeReorient);

}  // namespace ima_reorient_operation

ImaReorientOperation::ImaReorientOperation(const DroskSmartPtr<ImaTransform> &input,
                                           ImaReorientOp::Orientation orientation_)
    : ImaReorientOperationBase(input, orientation_) {}

ImaReorientOperation::ImaReorientOperation(const ImaReorientOperation &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaReorientOperationBase(other) {}

ImaReorientOperation::~ImaReorientOperation() = default;

DroskSmartPtr<ImaTransform> ImaReorientOperation::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaReorientOperation(*this));
}

void ImaReorientOperation::setupTransform() {
  ImaReorientOperationBase::setupTransform();
  // Checked only after the base succeeded, so an earlier failure keeps its own status.
  if (hasGoodStatus()) checkInputTypeSwitchable(-1);
}

DroskSmartPtr<ImaImageOp> ImaReorientOperation::determineOp(const ImaTileId &id, std::int32_t) {
  const DroskSmartPtr<Ima2DImage> image(inputImageFor(id));
  const ImaDataType type = getPrimaryImageOutput()->commonPrecision();
  // A further sample type needs a case here with its kernel. The default case has to throw, as
  // nothing is returned after the switch.
  switch (type.code()) {
    case ImaDataType::UnsignedChar:
      return new ImaReorientOpT<unsigned char>(image, getOrientation());
    case ImaDataType::Short:
      return new ImaReorientOpT<short>(image, getOrientation());
    case ImaDataType::Float:
      return new ImaReorientOpT<float>(image, getOrientation());
    default:
      ImaCoreMisc::throwUnsupportedDataType(type, className(), "ImaReorientOperation", 165);
  }
}
