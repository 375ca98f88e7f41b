/*
 * Hands the label, operation name and error location to the base class, which makes and wires the
 * pass-through member.
 */
#include "OrvImaNopAggregate.h"

OrvImaNopAggregate::OrvImaNopAggregate()
    : OrvImaMemberAggregate("nop", "ImaNopOperation", "OrvImaNopAggregate::OrvImaNopAggregate",
                            "orvane/src/libImaBuilder.orvane/OrvImaNop") {}

DroskSmartPtr<ImaTransform> OrvImaNopAggregate::clone() const {
  return DroskSmartPtr<ImaTransform>(new OrvImaNopAggregate(*this));
}
