// The aggregate that renders nothing: one pass-through operation labelled
// "nop" between the aliases "input" and "output". The scene puts it in
// the group it answers for a scene without operands. Construction never
// throws; a failure is the aggregate's status (and it then has no points).
#pragma once

#include "DroskSmartPtr.h"
#include "ImaOperation.h"
#include "ImaTransformAggregate.h"

class OrvImaNopAggregate : public ImaTransformAggregate {
 public:
  // 202 "Failed in 'new ImaNopOperation'." or 1 "Caught exception." as
  // the status.
  OrvImaNopAggregate();
  // The member graph copied; the copy's member found again by its label.
  OrvImaNopAggregate(const OrvImaNopAggregate &other);
  ~OrvImaNopAggregate() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  const char *className() const override { return "OrvImaNopAggregate"; }

 private:
  DroskSmartPtr<ImaOperation> nop;
};
