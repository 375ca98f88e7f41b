#include "ScratchAggregate.h"

ScratchAggregate::ScratchAggregate(const DroskSmartPtr<OrvOperand> &operand)
    : OrvImaDefectAggregateT("scratch operation", operand,
                             DroskSmartPtr<ImaScratchRemovalOperation>(new ImaScratchRemovalOperation(DroskSmartPtr<ImaTransform>()))) {}

ScratchAggregate::~ScratchAggregate() = default;

DroskSmartPtr<ImaTransform> ScratchAggregate::clone() const {
  return DroskSmartPtr<ImaTransform>(new ScratchAggregate(*this));
}
