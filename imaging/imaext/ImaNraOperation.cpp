#include "ImaNraOperation.h"

#include "ImaTransformFactoryEntry.h"

namespace ima_nra_operation {

DroskSmartPtr<ImaTransform> makeNra() {
  return DroskSmartPtr<ImaTransform>(new ImaNraOperation(DroskSmartPtr<ImaTransform>(), ConstDroskSmartPtr<Tsc1DLut>()));
}

const ImaTransformFactoryEntry ImaNraOperationRegistryEntry("ImaNraOperation", "ImaNraOperationBase", 2, 13, makeNra);

}  // namespace ima_nra_operation

ImaNraOperation::~ImaNraOperation() = default;

DroskSmartPtr<ImaTransform> ImaNraOperation::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaNraOperation(*this));
}
