/*
 * Registers the blemish operation under its two names and supplies its constructors; the one the
 * registry makes has no source and starts from the trait's default settings, so its input and
 * regions have to be set before it can repair something.
 */
#include "ImaBlemishRemovalOperation.h"

#include "ImaTransformFactoryEntry.h"

namespace ima_blemish_removal_operation {

DroskSmartPtr<ImaTransform> make() { return ImaBlemishRemovalOperation::makeDefault(); }

const ImaTransformFactoryEntry ImaBlemishRemovalOperationRegistryEntry("ImaBlemishRemovalOperation", "BlemishRemoval", 2, 13, make);

}  // namespace ima_blemish_removal_operation

ImaBlemishRemovalOperation::ImaBlemishRemovalOperation(const DroskSmartPtr<ImaTransform> &source)
    : ImaDROperationT(source, Traits::defaults()) {}

ImaBlemishRemovalOperation::~ImaBlemishRemovalOperation() = default;

DroskSmartPtr<ImaTransform> ImaBlemishRemovalOperation::makeDefault() {
  return DroskSmartPtr<ImaTransform>(new ImaBlemishRemovalOperation(DroskSmartPtr<ImaTransform>()));
}

DroskSmartPtr<ImaTransform> ImaBlemishRemovalOperation::clone() const { return DroskSmartPtr<ImaTransform>(new ImaBlemishRemovalOperation(*this)); }
