/*
 * Contrast operations get their shared attribute and input check here. The constructor connects
 * the input and declares "contrast", which the accessors and the derived class's determineOp read
 * later. Set-up must run before tiles are computed, because it turns an unsuitable input into a
 * bad status that derived set-ups test before they go on.
 */
#include "ImaContrastOperationBase.h"

#include "ImaColorSpace.h"
#include "ImaError.h"
#include "ImaImageOutputCP.h"
#include "ImaInputConnectionPoint.h"
#include "declareAttribute.h"
#include "getAttributeValue.h"

ImaContrastOperationBase::ImaContrastOperationBase(const DroskSmartPtr<ImaTransform> &input, double contrast)
    : ImaPointOperation("in", "out") {
  if (!input.isNull()) connect(0, input, 0);
  contrastAttribute = declareAttribute<double>("contrast", contrast, this);
}

// The copy looks up its own "contrast" attribute by name; copying the pointer would leave it
// reading the other object's attribute.
ImaContrastOperationBase::ImaContrastOperationBase(const ImaContrastOperationBase &other)
    : DroskRefCount<DroskMutex>(),
      ImaTransform(other),
      ImaPointOperation(other),
      contrastAttribute(findSimpleAttribute<double>(this, "contrast")) {}

ImaContrastOperationBase::~ImaContrastOperationBase() = default;

void ImaContrastOperationBase::setupTransform() {
  ImaPointOperation::setupTransform();
  if (!hasGoodStatus()) return;
  // An unconnected input gives a null space, which ends in error 600 just like a space that is not
  // RGB-like.
  auto *source = getPrimaryInput()->getConnectedImageOutput(true);
  const ConstDroskSmartPtr<ImaColorSpace> space = source == nullptr ? ConstDroskSmartPtr<ImaColorSpace>()
                                                                    : source->getColorSpace();
  if (!space.isNull() && space->isRGBLike()) {
    ImaOperation::setupTransform();
    return;
  }
  setStatus(ImaError(600, "The color space must be RGB (or RVDRGB) for transform " + label + "(" + className() + ")",
                     "ImaContrastOperation", 84));
}
