// The graph node of one scratch record: its ImaScratchRemovalOperation
// labelled "scratch operation", which repairs the record's rectangle with the
// record's settings.
#pragma once

#include "ImaTransformAggregate.h"
#include "ImaScratchRemovalOperation.h"
#include "OrvImaDefectAggregateT.h"

class ScratchAggregate : public OrvImaDefectAggregateT<ImaTransformAggregate, ImaScratchRemovalOperation> {
 public:
  // Throws what building the operation throws. The operand, when given,
  // is kept alive with the aggregate.
  explicit ScratchAggregate(const DroskSmartPtr<OrvOperand> &operand = DroskSmartPtr<OrvOperand>());
  ScratchAggregate(const ScratchAggregate &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), OrvImaDefectAggregateT(other) {}
  ~ScratchAggregate() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  const char *className() const override { return "ScratchAggregate"; }
};
