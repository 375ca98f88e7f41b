/*
 * Registers the colour shift that accepts several sample types and picks the type at render time.
 * The base class holds the attributes and builds the kernel; this class adds a type check at
 * set-up and, for each tile, a choice between the three instances of makeOp.
 */
#include "ImaColorShiftOperation.h"

#include "ImaCoreMisc.h"
#include "ImaImageOutputCP.h"
#include "ImaTransformFactoryEntry.h"

namespace ima_color_shift_operation {

DroskSmartPtr<ImaTransform> makeColorShift() { return DroskSmartPtr<ImaTransform>(new ImaColorShiftOperation()); }

const ImaTransformFactoryEntry ImaColorShiftOperationRegistryEntry("ImaColorShiftOperation", "ColorShift", 2, 9,
                                                                   makeColorShift);

}  // namespace ima_color_shift_operation

ImaColorShiftOperation::ImaColorShiftOperation(const DroskSmartPtr<ImaTransform> &input)
    : ImaColorShiftOperationBase(input) {}

ImaColorShiftOperation::ImaColorShiftOperation(const ImaColorShiftOperation &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaColorShiftOperationBase(other) {}

ImaColorShiftOperation::~ImaColorShiftOperation() = default;

DroskSmartPtr<ImaTransform> ImaColorShiftOperation::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaColorShiftOperation(*this));
}

void ImaColorShiftOperation::setupTransform() {
  ImaColorShiftOperationBase::setupTransform();
  // Runs only after a good base set-up, so the type check does not act on an input whose set-up
  // has already failed.
  if (hasGoodStatus()) checkInputTypeSwitchable(0);
}

// The output's precision selects the template instance. No return follows the final call, so it
// has to leave by throwing.
DroskSmartPtr<ImaImageOp> ImaColorShiftOperation::determineOp(const ImaTileId &id, std::int32_t) {
  const ImaDataType type = getPrimaryImageOutput()->commonPrecision();
  if (type == ImaDataType::UnsignedChar) return makeOp<unsigned char>(id);
  if (type == ImaDataType::Short) return makeOp<short>(id);
  if (type == ImaDataType::Float) return makeOp<float>(id);
  ImaCoreMisc::throwUnsupportedDataType(type, className(), "ImaColorShiftOperation", 84);
}
