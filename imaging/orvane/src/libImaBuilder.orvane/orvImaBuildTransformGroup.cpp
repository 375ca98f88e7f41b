/*
 * Forwards the build to a local builder, whose members therefore start fresh.
 */
#include "orvImaBuildTransformGroup.h"

#include "OrvImaBuilder.h"

OrvErrorPtr orvImaBuildTransformGroup(OrvParameterPackPtr pack, DroskSmartPtr<ImaTransformGroup> &group) {
  OrvImaBuilder builder;
  return builder.getImaTransformGroup(pack, group);
}
