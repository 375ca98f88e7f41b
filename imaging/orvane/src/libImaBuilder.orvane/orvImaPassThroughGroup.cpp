/*
 * Builds a group around a single nop aggregate and exposes that aggregate's first input and output
 * as the group's own, throwing the aggregate's held error when it came up without inputs.
 */
#include "orvImaPassThroughGroup.h"

#include "OrvImaNopAggregate.h"

void orvImaPassThroughGroup(DroskSmartPtr<ImaTransformGroup> &group) {
  DroskSmartPtr<ImaTransformGroup> made(new ImaTransformGroup());
  const DroskSmartPtr<OrvImaNopAggregate> nop(new OrvImaNopAggregate());
  if (const DroskError *status = nop->heldStatusError(); status != nullptr && nop->inputCount() == 0) throw *status;
  made->add(nop, false);
  made->aliasInput(nop->getInputCP(0), "input");
  made->aliasOutput(nop->getOutputCP(0), "output");
  group = made;
}
