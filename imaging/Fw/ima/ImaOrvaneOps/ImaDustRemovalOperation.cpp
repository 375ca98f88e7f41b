/*
 * Builds, clones and registers the dust operation, whose starting values come from the engine's
 * record for a chosen dust type and preset.
 */
#include "ImaDustRemovalOperation.h"

#include "ImaTransformFactoryEntry.h"

namespace ima_dust_removal_operation {

DroskSmartPtr<ImaTransform> make() { return ImaDustRemovalOperation::makeDefault(); }

const ImaTransformFactoryEntry ImaDustRemovalOperationRegistryEntry("ImaDustRemovalOperation", "DustRemoval", 2, 13, make);

}  // namespace ima_dust_removal_operation

// The pair only selects the starting record and is not kept here; a pair the engine refuses makes
// construction throw ImaError 3.
ImaDustRemovalOperation::ImaDustRemovalOperation(const DroskSmartPtr<ImaTransform> &source, std::int32_t type, std::int32_t kind)
    : ImaDROperationT(source, imaDRdustDefaults(type, kind)) {}

ImaDustRemovalOperation::~ImaDustRemovalOperation() = default;

DroskSmartPtr<ImaTransform> ImaDustRemovalOperation::makeDefault() {
  // The same pair, 1 and 1, that the dust traits use for their defaults; keep the two in step.
  return DroskSmartPtr<ImaTransform>(new ImaDustRemovalOperation(DroskSmartPtr<ImaTransform>(), 1, 1));
}

DroskSmartPtr<ImaTransform> ImaDustRemovalOperation::clone() const { return DroskSmartPtr<ImaTransform>(new ImaDustRemovalOperation(*this)); }
