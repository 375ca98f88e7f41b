// The aggregate that renders nothing: one pass-through operation labelled
// "nop" between the aliases "input" and "output". The scene puts it in
// the group it answers for a scene without operands. Construction never
// throws; a failure is the aggregate's status (and it then has no points).
#pragma once

#include "ImaNopOperation.h"
#include "OrvImaMemberAggregate.h"

class OrvImaNopAggregate : public OrvImaMemberAggregate<ImaNopOperation> {
 public:
  // 202 "Failed in 'new ImaNopOperation'." or 1 "Caught exception." as
  // the status.
  OrvImaNopAggregate();
  OrvImaNopAggregate(const OrvImaNopAggregate &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), OrvImaMemberAggregate(other) {}

  DroskSmartPtr<ImaTransform> clone() const override;
  const char *className() const override { return "OrvImaNopAggregate"; }
};
