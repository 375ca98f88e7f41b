/*
 * Holds the filter's tone table and settings as node attributes and checks them before anything is
 * rendered. The getters read the attributes back on each call, so no second copy in the node can
 * fall out of step. setupTransform uses the same checkParams as the kernel, so the node and the
 * kernel refuse the same settings.
 */
#include "ImaArfOperationBase.h"

#include "ImaArfOpBase.h"
#include "ImaImageOutputCP.h"
#include "checkPrimaryDataTypes.h"
#include "declareAttribute.h"
#include "getAttributeValue.h"

namespace ima_arf_operation_base {

const char *const kImaArfOperationBaseFile = "ImaArfOperationBase";

}  // namespace ima_arf_operation_base

ImaArfOperationBase::ImaArfOperationBase(const DroskSmartPtr<ImaTransform> &source,
                                         const ConstDroskSmartPtr<Tsc1DLut> &toneLut, const ImaArfParams *params)
    : ImaOperation("in", "out") {
  declareAttribute("toneLutPtr", toneLut, this);
  // The settings are stored by value, so the caller's record need not outlive this call.
  declareAttribute("params", params != nullptr ? *params : ImaArfParams(), this);
  if (!source.isNull()) setPrimaryInput(source, 0);
}

ImaArfOperationBase::ImaArfOperationBase(const ImaArfOperationBase &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaOperation(other) {}

ImaArfOperationBase::~ImaArfOperationBase() = default;

void ImaArfOperationBase::setupTransform() {
  using ima_arf_operation_base::kImaArfOperationBaseFile;
  ImaOperation::setupTransform();
  if (!hasGoodStatus()) return;
  if (!checkPrimaryDataTypes(*this, {ImaDataType::Short, ImaDataType::UnsignedChar}, 600, kImaArfOperationBaseFile))
    return;
  // The kernel makes whole images: requests are not cut into tiles.
  getPrimaryImageOutput()->setDataOrg(getPrimaryImageOutput()->getDefaultDataOrg()->withSize(0, 0));
  const ImaError checked = ImaArfOpBase::checkParams(getParams());
  // Code 1 means no error, so only a real failure replaces the good status.
  if (checked.getCode() != 1) setStatus(checked);
}

ImaArfParams ImaArfOperationBase::getParams() const { return getAttributeValue<ImaArfParams>(this, "params"); }

ConstDroskSmartPtr<Tsc1DLut> ImaArfOperationBase::getToneLut() const {
  return getAttributeValue<ConstDroskSmartPtr<Tsc1DLut>>(this, "toneLutPtr");
}
