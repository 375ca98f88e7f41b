/*
 * Declares the three float attributes that the kernel choice later reads by name, and turns a
 * negative scale or stops into an error status during set-up. A source given at construction is
 * connected at once.
 */
#include "ImaLensFalloffOperationBase.h"

#include "ImaError.h"
#include "declareAttribute.h"
#include "getAttributeValue.h"

namespace ima_lens_falloff_operation_base {

const char *const kImaLensFalloffOperationBaseFile = "ImaLensFalloffOperation";

}  // namespace ima_lens_falloff_operation_base

ImaLensFalloffOperationBase::ImaLensFalloffOperationBase(const DroskSmartPtr<ImaTransform> &source, float scale,
                                                         float maximum, float stops)
    : ImaPointOperation("in", "out") {
  declareAttribute<float>("scale", scale, this);
  declareAttribute<float>("maximum", maximum, this);
  declareAttribute<float>("stops", stops, this);
  if (!source.isNull()) setPrimaryInput(source, 0);
}

// The virtual bases are named because the most derived class has to initialise them; the reference
// count starts afresh instead of being copied.
ImaLensFalloffOperationBase::ImaLensFalloffOperationBase(const ImaLensFalloffOperationBase &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaPointOperation(other) {}

ImaLensFalloffOperationBase::~ImaLensFalloffOperationBase() = default;

DroskSmartPtr<ImaTransform> ImaLensFalloffOperationBase::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaLensFalloffOperationBase(*this));
}

void ImaLensFalloffOperationBase::setupTransform() {
  using ima_lens_falloff_operation_base::kImaLensFalloffOperationBaseFile;
  ImaPointOperation::setupTransform();
  if (!hasGoodStatus()) return;
  // An earlier failure has already returned, so it is not overwritten; with both attributes
  // negative, only scale is reported.
  if (getAttributeValue<float>(this, "scale") < 0)
    setStatus(ImaError(719, "scale must be non-negative.", kImaLensFalloffOperationBaseFile, __LINE__));
  else if (getAttributeValue<float>(this, "stops") < 0)
    setStatus(ImaError(719, "stops must be non-negative.", kImaLensFalloffOperationBaseFile, __LINE__));
}
