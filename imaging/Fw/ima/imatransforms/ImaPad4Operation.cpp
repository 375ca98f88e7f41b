/*
 * Gives the four-sided padding operation its concrete, registered form with a double as the border
 * value. The attributes and the work on them come from the base classes; this class adds
 * construction, copying and the registry entry.
 */
#include "ImaPad4Operation.h"

#include "ImaTransformFactoryEntry.h"
#include "ImaUnits.h"

namespace ima_pad4_operation {

DroskSmartPtr<ImaTransform> makePad4() {
  // A registry-made instance starts with no input, no border on any side and the EXTEND style.
  const ImaValue zero(0, IMA_UNIT_ARBITRARY);
  return DroskSmartPtr<ImaTransform>(
      new ImaPad4Operation(DroskSmartPtr<ImaTransform>(), zero, zero, zero, zero, ImaPadOp::EXTEND, 0.0));
}

const ImaTransformFactoryEntry ImaPad4OperationRegistryEntry("ImaPad4Operation", "Pad4", 2, 6, makePad4);

}  // namespace ima_pad4_operation

ImaPad4Operation::ImaPad4Operation(const DroskSmartPtr<ImaTransform> &input, const ImaValue &left,
                                   const ImaValue &right, const ImaValue &top, const ImaValue &bottom,
                                   ImaPadOp::Pad style, double value)
    : ImaPadValueOperation(value, input, left, right, top, bottom, style) {}

// The virtual bases must be initialised by this most derived class; ImaTransform would otherwise
// be default-constructed in every clone.
ImaPad4Operation::ImaPad4Operation(const ImaPad4Operation &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaPadValueOperation(other) {}

ImaPad4Operation::~ImaPad4Operation() = default;

DroskSmartPtr<ImaTransform> ImaPad4Operation::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaPad4Operation(*this));
}
