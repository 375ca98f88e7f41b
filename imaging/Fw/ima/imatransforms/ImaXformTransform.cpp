/*
 * Publishes the ICC transform held in an attribute as a separate copy. setupTransform makes the
 * copy and tests it, and computeData hands that same copy to the rendered item and lets go of it,
 * so each copy is published once. A later computation without a new setup prepares another.
 */
#include "ImaXformTransform.h"

#include "ImaError.h"
#include "ImaICCClassNames.h"
#include "ImaSimpleOutputCP.h"
#include "ImaSimpleRenderedItem.h"
#include "ImaTransformFactoryEntry.h"
#include "declareAttribute.h"
#include "getAttributeValue.h"

namespace ima_xform_transform {

const char *const kImaXformTransformFile = "ImaXformCombineTransform";

DroskSmartPtr<ImaTransform> makeXform() { return DroskSmartPtr<ImaTransform>(new ImaXformTransform()); }

const ImaTransformFactoryEntry ImaXformTransformRegistryEntry(ima_icc_class_names::kXformClass,
                                                              ima_icc_class_names::kXformName, 2, 9, makeXform);

}  // namespace ima_xform_transform

using ima_xform_transform::kImaXformTransformFile;

ImaXformTransform::ImaXformTransform(const XformValue &initial) {
  xform = declareAttribute<XformValue>("xform", initial, this);
  addConnectionPoint(DroskSmartPtr<ImaOutputConnectionPoint>(new ImaSimpleOutputCP<XformValue>("out")));
}

// The attribute pointer is looked up in this object, as the other's pointer would lead to the
// other's attribute. The reference count is a virtual base, so it is initialised here, and it
// starts afresh. preparedXform stays null.
ImaXformTransform::ImaXformTransform(const ImaXformTransform &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), xform(findSimpleAttribute<XformValue>(this, "xform")) {
  requireCopyConstructed();
}

ImaXformTransform::~ImaXformTransform() = default;

DroskSmartPtr<ImaTransform> ImaXformTransform::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaXformTransform(*this));
}

// Dereferences the attribute's value, so both callers test it for null first.
void ImaXformTransform::prepare() {
  preparedXform = XformValue(new ImaICCXForm(*xform->getValue()));
  preparedXform->isValid();
}

void ImaXformTransform::setupTransform() {
  if (xform->getValue().isNull()) {
    setStatus(ImaError(4, "Null ICC Xform in ImaXformTransform", kImaXformTransformFile, 91));
    return;
  }
  prepare();
  // The copy was loaded by prepare; this asks for the outcome to set the status.
  if (preparedXform->isValid())
    clearStatus();
  else
    setStatus(ImaError(123, "ICC XForm provided to ImaXformTransform is not ok", kImaXformTransformFile, 100));
}

// The output holds the only reference to the copy it is given.
void ImaXformTransform::computeData(ImaRenderedItem *item, ImaRenderedItem *) {
  auto *typed = dynamic_cast<ImaSimpleRenderedItem<XformValue> *>(item);
  if (typed == nullptr)
    throw ImaError(3, "ICC Xform asked for a value it does not make", kImaXformTransformFile, __LINE__);
  // Null when an earlier run gave the copy away or no setup has made one.
  if (preparedXform.isNull()) {
    if (xform->getValue().isNull())
      throw ImaError(4, "Null ICC Xform in ImaXformTransform", kImaXformTransformFile, __LINE__);
    prepare();
  }
  typed->value = preparedXform;
  typed->setValid(true);
  // Dropped after the assignment, which leaves the item as the sole holder.
  preparedXform.release();
}

const char *ImaXformTransform::className() const { return ima_icc_class_names::kXformClass; }
