/*
 * Supplies the shared defect base with a label, the operand and a removal operation that has no
 * source yet; clone uses the copy constructor.
 */
#include "BlemishAggregate.h"

BlemishAggregate::BlemishAggregate(const DroskSmartPtr<OrvOperand> &operand)
    : OrvImaDefectAggregateT("blemish operation", operand,
                             DroskSmartPtr<ImaBlemishRemovalOperation>(new ImaBlemishRemovalOperation(DroskSmartPtr<ImaTransform>()))) {}

BlemishAggregate::~BlemishAggregate() = default;

DroskSmartPtr<ImaTransform> BlemishAggregate::clone() const {
  return DroskSmartPtr<ImaTransform>(new BlemishAggregate(*this));
}
