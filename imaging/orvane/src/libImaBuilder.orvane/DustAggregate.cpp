/*
 * Gives the shared defect base a dust removal operation built without a source, its label and the
 * operand; clone uses the copy constructor.
 */
#include "DustAggregate.h"

DustAggregate::DustAggregate(const DroskSmartPtr<OrvOperand> &operand)
    : OrvImaDefectAggregateT("dust operation", operand,
                             DroskSmartPtr<ImaDustRemovalOperation>(
                                 new ImaDustRemovalOperation(DroskSmartPtr<ImaTransform>(), 1, 1))) {}

DustAggregate::~DustAggregate() = default;

DroskSmartPtr<ImaTransform> DustAggregate::clone() const {
  return DroskSmartPtr<ImaTransform>(new DustAggregate(*this));
}
