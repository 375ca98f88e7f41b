// The graph node of one imprinted date record: its ImaDateRemovalOperation
// labelled "date operation", which repairs the record's rectangle with the
// record's settings.
#pragma once

#include "ImaTransformAggregate.h"
#include "ImaDateRemovalOperation.h"
#include "OrvImaDefectAggregateT.h"

class DateAggregate : public OrvImaDefectAggregateT<ImaTransformAggregate, ImaDateRemovalOperation> {
 public:
  // Throws what building the operation throws. The operand, when given,
  // is kept alive with the aggregate.
  explicit DateAggregate(const DroskSmartPtr<OrvOperand> &operand = DroskSmartPtr<OrvOperand>());
  DateAggregate(const DateAggregate &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), OrvImaDefectAggregateT(other) {}
  ~DateAggregate() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  const char *className() const override { return "DateAggregate"; }
};
