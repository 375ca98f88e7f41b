/*
 * Registers a factory for an operation with a null input and a null noise table, and gives a
 * copied operation a noise table object of its own.
 */
#include "ImaNraOperation.h"

#include "ImaTransformFactoryEntry.h"
#include "Tsc1DLutT.h"
#include "setAttributeValue.h"

namespace ima_nra_operation {

DroskSmartPtr<ImaTransform> makeNra() {
  return DroskSmartPtr<ImaTransform>(new ImaNraOperation(DroskSmartPtr<ImaTransform>(), ConstDroskSmartPtr<Tsc1DLut>()));
}

const ImaTransformFactoryEntry ImaNraOperationRegistryEntry("ImaNraOperation", "ImaNraOperationBase", 2, 13, makeNra);

}  // namespace ima_nra_operation

ImaNraOperation::ImaNraOperation(const ImaNraOperation &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaNraOperationBase(other) {
  using Table = ConstDroskSmartPtr<Tsc1DLut>;
  const Table source = other.getNoiseTablePtr();
  // The table is rebuilt with float entries and set on the copy, so the two operations do not
  // share one object; a null table has nothing to duplicate.
  if (!source.isNull()) setAttributeValue<Table>(this, "noiseTablePtr", Table(new Tsc1DLutT<float>(*source)));
}

ImaNraOperation::~ImaNraOperation() = default;

DroskSmartPtr<ImaTransform> ImaNraOperation::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaNraOperation(*this));
}
