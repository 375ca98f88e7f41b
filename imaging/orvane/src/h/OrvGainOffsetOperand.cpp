/*
 * Leaves the copy to dupReporting and the dump to orvPrintPointAdjustOperand, supplying this
 * operand's texts and its params record to them.
 */
#include "OrvGainOffsetOperand.h"

#include "orvPrintPointAdjust.h"

OrvErrorPtr OrvGainOffsetOperand::dup(OrvOperand *&copy) {
  return dupReporting(copy, "OrvGainOffsetOperand::dup", "Failed in 'new OrvGainOffsetOperand'.", "src\\libGainOffset.orvane\\OrvGainOffsetOperand");
}

std::ostream &OrvGainOffsetOperand::print(std::ostream &stream) {
  return orvPrintPointAdjustOperand(stream, "OrvGainOffsetOperand", name, "ORV_GAIN_OFFSET_OPERAND", "OrvGainOffsetParams:", params);
}
