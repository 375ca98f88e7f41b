/*
 * Registers the "Redeye" operation and builds it from its traits' default settings plus the
 * attributes "blur" and "kernel". The registry entry is given make, which yields an operation with
 * a null source, while clone copies an existing one.
 */
#include "ImaRedeyeRemovalOperation.h"

#include "ImaTransformFactoryEntry.h"
#include "TscGeneralKernel.h"

namespace ima_redeye_removal_operation {

// The 1 x 1 kernel of weight 1 that every red-eye operation starts with,
// made on first use (no start-up work in the library).
ConstDroskSmartPtr<TscKernel> unitKernel() {
  // A local static is initialised once even if several threads arrive together.
  static const ConstDroskSmartPtr<TscKernel> kernel = [] {
    const double one = 1.0;
    return ConstDroskSmartPtr<TscKernel>(new TscGeneralKernel(1, 1, &one));
  }();
  return kernel;
}

DroskSmartPtr<ImaTransform> make() { return ImaRedeyeRemovalOperation::makeDefault(); }

const ImaTransformFactoryEntry ImaRedeyeRemovalOperationRegistryEntry("ImaRedeyeRemovalOperation", "Redeye", 2, 13, make);

}  // namespace ima_redeye_removal_operation

ImaRedeyeRemovalOperation::ImaRedeyeRemovalOperation(const DroskSmartPtr<ImaTransform> &source)
    : ImaDROperationT(source, Traits::defaults()) {
  declareAttribute<bool>("blur", false, this);
  // A 1 x 1 window is either free of corrected pixels or full of them, so in ImaRedeyeOp this
  // default kernel changes no pixel.
  declareAttribute<ConstDroskSmartPtr<TscKernel>>("kernel", ima_redeye_removal_operation::unitKernel(), this);
}

ImaRedeyeRemovalOperation::~ImaRedeyeRemovalOperation() = default;

DroskSmartPtr<ImaTransform> ImaRedeyeRemovalOperation::makeDefault() {
  return DroskSmartPtr<ImaTransform>(new ImaRedeyeRemovalOperation(DroskSmartPtr<ImaTransform>()));
}

DroskSmartPtr<ImaTransform> ImaRedeyeRemovalOperation::clone() const { return DroskSmartPtr<ImaTransform>(new ImaRedeyeRemovalOperation(*this)); }
