/*
 * Registers the "ScratchRemoval" operation, which adds no attributes here to those of its base and
 * starts from its traits' default settings.
 */
#include "ImaScratchRemovalOperation.h"

#include "ImaTransformFactoryEntry.h"

namespace ima_scratch_removal_operation {

DroskSmartPtr<ImaTransform> make() { return ImaScratchRemovalOperation::makeDefault(); }

const ImaTransformFactoryEntry ImaScratchRemovalOperationRegistryEntry("ImaScratchRemovalOperation", "ScratchRemoval", 2, 13, make);

}  // namespace ima_scratch_removal_operation

ImaScratchRemovalOperation::ImaScratchRemovalOperation(const DroskSmartPtr<ImaTransform> &source)
    : ImaDROperationT(source, Traits::defaults()) {}

ImaScratchRemovalOperation::~ImaScratchRemovalOperation() = default;

DroskSmartPtr<ImaTransform> ImaScratchRemovalOperation::makeDefault() {
  return DroskSmartPtr<ImaTransform>(new ImaScratchRemovalOperation(DroskSmartPtr<ImaTransform>()));
}

// The copy constructor default-constructs the DroskRefCount base, so the clone does not take over
// the reference count of its source.
DroskSmartPtr<ImaTransform> ImaScratchRemovalOperation::clone() const { return DroskSmartPtr<ImaTransform>(new ImaScratchRemovalOperation(*this)); }
