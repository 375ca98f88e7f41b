// The graph node of one dust spot record: its ImaDustRemovalOperation
// (made as the registry makes it: dust type 1, preset 1) labelled "dust
// operation", which repairs the record's rectangle with the record's
// settings.
#pragma once

#include "ImaTransformAggregate.h"
#include "ImaDustRemovalOperation.h"
#include "OrvImaDefectAggregateT.h"

class DustAggregate : public OrvImaDefectAggregateT<ImaTransformAggregate, ImaDustRemovalOperation> {
 public:
  // Throws what building the operation throws. The operand, when given,
  // is kept alive with the aggregate.
  explicit DustAggregate(const DroskSmartPtr<OrvOperand> &operand = DroskSmartPtr<OrvOperand>());
  DustAggregate(const DustAggregate &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), OrvImaDefectAggregateT(other) {}
  ~DustAggregate() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  const char *className() const override { return "DustAggregate"; }
};
