/*
 * Builds, clones and registers the date-stamp operation, whose starting values come from the
 * engine's default date record.
 */
#include "ImaDateRemovalOperation.h"

#include "ImaTransformFactoryEntry.h"

namespace ima_date_removal_operation {

DroskSmartPtr<ImaTransform> make() { return ImaDateRemovalOperation::makeDefault(); }

const ImaTransformFactoryEntry ImaDateRemovalOperationRegistryEntry("ImaDateRemovalOperation", "DateRemoval", 2, 13, make);

}  // namespace ima_date_removal_operation

// The defaults are fetched on each construction, makeDefault included, so it throws ImaError 3
// when the engine cannot give them.
ImaDateRemovalOperation::ImaDateRemovalOperation(const DroskSmartPtr<ImaTransform> &source)
    : ImaDROperationT(source, Traits::defaults()) {}

ImaDateRemovalOperation::~ImaDateRemovalOperation() = default;

DroskSmartPtr<ImaTransform> ImaDateRemovalOperation::makeDefault() {
  return DroskSmartPtr<ImaTransform>(new ImaDateRemovalOperation(DroskSmartPtr<ImaTransform>()));
}

// Goes through the copy constructor, so the engine is not asked for defaults again here.
DroskSmartPtr<ImaTransform> ImaDateRemovalOperation::clone() const { return DroskSmartPtr<ImaTransform>(new ImaDateRemovalOperation(*this)); }
