// The graph node of one red-eye record: its ImaRedeyeRemovalOperation
// labelled "redeye operation", which repairs the record's rectangle with
// the record's settings and can smooth the borders of what it corrected.
// A group, so that its saved form carries its member.
#pragma once

#include "ImaRedeyeRemovalOperation.h"
#include "ImaTransformGroup.h"
#include "OrvImaDefectAggregateT.h"
#include "TscKernel.h"

class RedEyeAggregate : public OrvImaDefectAggregateT<ImaTransformGroup, ImaRedeyeRemovalOperation> {
 public:
  // Throws what building the operation throws. The operand, when given,
  // is kept alive with the aggregate.
  explicit RedEyeAggregate(const DroskSmartPtr<OrvOperand> &operand = DroskSmartPtr<OrvOperand>());
  RedEyeAggregate(const RedEyeAggregate &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), OrvImaDefectAggregateT(other) {}
  ~RedEyeAggregate() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  const char *className() const override { return "RedEyeAggregate"; }

  // The corrected borders smoothed with this kernel ("blur" on).
  void setBlurKernel(const ConstDroskSmartPtr<TscKernel> &kernel);
};
