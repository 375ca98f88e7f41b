/*
 * Leaves the copy to dupReporting and the dump to orvPrintPointAdjustOperand; what belongs to this
 * operand is the texts and the params record it passes.
 */
#include "OrvBlackPrintingOperand.h"

#include "orvPrintPointAdjust.h"

OrvErrorPtr OrvBlackPrintingOperand::dup(OrvOperand *&copy) {
  return dupReporting(copy, "OrvBlackPrintingOperand::dup", "Failed in 'new OrvBlackPrintingOperand'.", "src\\libBlackPrinting.orvane\\OrvBlackPrintingOperand");
}

std::ostream &OrvBlackPrintingOperand::print(std::ostream &stream) {
  return orvPrintPointAdjustOperand(stream, "OrvBlackPrintingOperand", name, "ORV_BLACK_PRINTING_OPERAND", "OrvBlackPrintingParams:", params);
}
