#include "ImaPadOperation.h"

#include "ImaTransformFactoryEntry.h"
#include "ImaUnits.h"

namespace ima_pad_operation {

DroskSmartPtr<ImaTransform> makePad() {
  return DroskSmartPtr<ImaTransform>(new ImaPadOperation(DroskSmartPtr<ImaTransform>(),
                                                         ImaValue(0, IMA_UNIT_ARBITRARY), ImaPadOp::EXTEND, 0.0));
}

const ImaTransformFactoryEntry ImaPadOperationRegistryEntry("ImaPadOperation", "Pad", 2, 6, makePad);

}  // namespace ima_pad_operation

ImaPadOperation::ImaPadOperation(const DroskSmartPtr<ImaTransform> &input, const ImaValue &width, ImaPadOp::Pad style,
                                 double value)
    : ImaPadValueOperation(value, input, width, style) {}

ImaPadOperation::ImaPadOperation(const ImaPadOperation &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaPadValueOperation(other) {}

ImaPadOperation::~ImaPadOperation() = default;

DroskSmartPtr<ImaTransform> ImaPadOperation::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaPadOperation(*this));
}
