#include "ImaAseaOperationBase.h"

#include "blockToneAttributes.h"
#include "declareAttribute.h"

namespace ima_asea_operation_base {

const char *const kImaAseaOperationBaseFile = "ImaAseaOperationBase";

}  // namespace ima_asea_operation_base

ImaAseaOperationBase::ImaAseaOperationBase(const DroskSmartPtr<ImaTransform> &source,
                                           const ConstDroskSmartPtr<Tsc1DLut> &red,
                                           const ConstDroskSmartPtr<Tsc1DLut> &green,
                                           const ConstDroskSmartPtr<Tsc1DLut> &blue, const ImaAseaParams &settings,
                                           const ImaAseaCarried &carried)
    : ImaOperation("in", "out") {
  declareAttribute("redAseaLutPtr", red, this);
  declareAttribute("greenAseaLutPtr", green, this);
  declareAttribute("blueAseaLutPtr", blue, this);
  declareBlockToneSettings(*this, settings);
  declareAttribute("gray", carried.gray, this);
  declareAttribute("neutralButton", carried.neutralButton, this);
  declareAttribute("range", carried.range, this);
  declareAttribute("zeta", carried.zeta, this);
  declareAttribute("delta", carried.delta, this);
  declareAttribute("minDelta", carried.minDelta, this);
  declareAttribute("deltaFactor", carried.deltaFactor, this);
  if (!source.isNull()) setPrimaryInput(source, 0);
}

ImaAseaOperationBase::ImaAseaOperationBase(const ImaAseaOperationBase &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaOperation(other) {}

ImaAseaOperationBase::~ImaAseaOperationBase() = default;

void ImaAseaOperationBase::setupTransform() {
  ImaOperation::setupTransform();
  if (!hasGoodStatus()) return;
  checkBlockToneSetUp(*this, ima_asea_operation_base::kImaAseaOperationBaseFile);
}
