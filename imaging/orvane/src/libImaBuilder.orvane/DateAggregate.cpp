/*
 * Gives the shared defect base a date removal operation without a source, its label and the
 * operand; clone uses the copy constructor.
 */
#include "DateAggregate.h"

DateAggregate::DateAggregate(const DroskSmartPtr<OrvOperand> &operand)
    : OrvImaDefectAggregateT("date operation", operand,
                             DroskSmartPtr<ImaDateRemovalOperation>(new ImaDateRemovalOperation(DroskSmartPtr<ImaTransform>()))) {}

DateAggregate::~DateAggregate() = default;

DroskSmartPtr<ImaTransform> DateAggregate::clone() const {
  return DroskSmartPtr<ImaTransform>(new DateAggregate(*this));
}
