#include "RedEyeAggregate.h"

RedEyeAggregate::RedEyeAggregate(const DroskSmartPtr<OrvOperand> &operand)
    : OrvImaDefectAggregateT("redeye operation", operand,
                             DroskSmartPtr<ImaRedeyeRemovalOperation>(
                                 new ImaRedeyeRemovalOperation(DroskSmartPtr<ImaTransform>()))) {}

RedEyeAggregate::~RedEyeAggregate() = default;

DroskSmartPtr<ImaTransform> RedEyeAggregate::clone() const {
  return DroskSmartPtr<ImaTransform>(new RedEyeAggregate(*this));
}

void RedEyeAggregate::setBlurKernel(const ConstDroskSmartPtr<TscKernel> &kernel) {
  setAttributeValue<ConstDroskSmartPtr<TscKernel>>(operation.get(), "kernel", kernel);
  setAttributeValue<bool>(operation.get(), "blur", true);
}
