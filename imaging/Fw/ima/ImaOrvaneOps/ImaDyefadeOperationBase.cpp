/*
 * Keeps the restoration values in an attribute and checks types and values whenever the node is
 * set up. The checks run in a fixed order and stop at the first failure, so a later one cannot
 * replace its status.
 */
#include "ImaDyefadeOperationBase.h"

#include "ImaImageOutputCP.h"
#include "checkDyefadeParams.h"
#include "checkPrimaryDataTypes.h"
#include "declareAttribute.h"
#include "getAttributeValue.h"

namespace ima_dyefade_operation_base {

const char *const kImaDyefadeOperationBaseFile = "ImaDyefadeOperationBase";

}  // namespace ima_dyefade_operation_base

ImaDyefadeOperationBase::ImaDyefadeOperationBase(const DroskSmartPtr<ImaTransform> &source,
                                                 const ImaDyefadeParams *params)
    : ImaOperation("in", "out") {
  declareAttribute("params", params != nullptr ? *params : ImaDyefadeParams(), this);
  if (!source.isNull()) setPrimaryInput(source, 0);
}

// The reference count and ImaTransform are virtual bases, so the most derived class must name
// them. The count is started afresh, not copied, because the new object has its own holders.
ImaDyefadeOperationBase::ImaDyefadeOperationBase(const ImaDyefadeOperationBase &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaOperation(other) {}

ImaDyefadeOperationBase::~ImaDyefadeOperationBase() = default;

void ImaDyefadeOperationBase::setupTransform() {
  using ima_dyefade_operation_base::kImaDyefadeOperationBaseFile;
  ImaOperation::setupTransform();
  if (!hasGoodStatus()) return;
  if (!checkPrimaryDataTypes(*this, {ImaDataType::Short}, 600, kImaDyefadeOperationBaseFile)) return;
  // The kernel makes whole images: requests are not cut into tiles.
  getPrimaryImageOutput()->setDataOrg(getPrimaryImageOutput()->getDefaultDataOrg()->withSize(0, 0));
  const ImaError checked = checkDyefadeParams(getParams());
  // Code 1 is the passing result here; any other code becomes the node's status.
  if (checked.getCode() != 1) setStatus(checked);
}

ImaDyefadeParams ImaDyefadeOperationBase::getParams() const {
  // Read from the attribute on each call, so a caller gets the current values.
  return getAttributeValue<ImaDyefadeParams>(this, "params");
}
