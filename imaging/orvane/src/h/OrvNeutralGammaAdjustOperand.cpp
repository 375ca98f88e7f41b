/*
 * Copies and prints the neutral gamma operand; both methods supply only texts and the record,
 * leaving the work to dupReporting and to the printer that the noise filtering operand also uses.
 */
#include "OrvNeutralGammaAdjustOperand.h"

#include "orvPrintPointAdjust.h"

OrvErrorPtr OrvNeutralGammaAdjustOperand::dup(OrvOperand *&copy) {
  return dupReporting(copy, "OrvNeutralGammaAdjustOperand::dup", "Failed in 'new OrvNeutralGammaAdjustOperand'.", "src\\libNeutralGammaAdjust.orvane\\OrvNeutralGammaAdjustOperand");
}

std::ostream &OrvNeutralGammaAdjustOperand::print(std::ostream &stream) {
  return orvPrintPointAdjustOperand(stream, "OrvNeutralGammaAdjustOperand", name, "ORV_NEUTRAL_GAMMA_ADJUST_OPERAND", "OrvNeutralGammaAdjustParams:", params);
}
