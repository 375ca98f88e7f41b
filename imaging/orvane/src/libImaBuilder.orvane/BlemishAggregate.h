// The graph node of one skin blemish record: its ImaBlemishRemovalOperation
// labelled "blemish operation", which repairs the record's rectangle with the
// record's settings.
#pragma once

#include "ImaTransformAggregate.h"
#include "ImaBlemishRemovalOperation.h"
#include "OrvImaDefectAggregateT.h"

class BlemishAggregate : public OrvImaDefectAggregateT<ImaTransformAggregate, ImaBlemishRemovalOperation> {
 public:
  // Throws what building the operation throws. The operand, when given,
  // is kept alive with the aggregate.
  explicit BlemishAggregate(const DroskSmartPtr<OrvOperand> &operand = DroskSmartPtr<OrvOperand>());
  BlemishAggregate(const BlemishAggregate &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), OrvImaDefectAggregateT(other) {}
  ~BlemishAggregate() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  const char *className() const override { return "BlemishAggregate"; }
};
