/*
 * Copies the order-related fields of a parameter set into a cleared record, field by field,
 * because the two structures are laid out separately.
 */
#include "sbaFosParamsOf.h"

#include <cstring>

SbaFOSParams sbaFosParamsOf(const SbaParams &p) {
  SbaFOSParams order;
  // A field without an assignment below reads as 0, never as stack contents.
  std::memset(&order, 0, sizeof order);
  std::memcpy(order.fpo, p.fpo, sizeof order.fpo);
  std::memcpy(order.dmd, p.dmd, sizeof order.dmd);
  order.pcwf = p.pcwf, order.ix_pcwf = p.ix_pcwf, order.nonFlashAdj = p.nonFlashAdj;
  order.fog = p.fog, order.fxr = p.fxr, order.blk = p.blk, order.bxr = p.bxr, order.mff = p.mff;
  order.orderFpoLowSatLimit = p.orderFpoLowSatLimit, order.orderFpoHighSatLimit = p.orderFpoHighSatLimit;
  order.orderFpoMinWeight = p.orderFpoMinWeight, order.orderFpoMaxWeight = p.orderFpoMaxWeight;
  order.orderFpoUseExpandedSatLimit = p.orderFpoUseExpandedSatLimit;
  return order;
}
