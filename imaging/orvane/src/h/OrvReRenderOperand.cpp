/*
 * Copies the re-render operand through dupReporting and prints it directly, its single profile
 * text under a params heading of its own.
 */
#include "OrvReRenderOperand.h"

OrvErrorPtr OrvReRenderOperand::dup(OrvOperand *&copy) {
  return dupReporting(copy, "OrvReRenderOperand::dup", "Failed in 'new OrvReRenderOperand'.",
                      "src\\libReRender.orvane\\OrvReRenderOperand");
}

std::ostream &OrvReRenderOperand::print(std::ostream &stream) {
  stream << "OrvReRenderOperand:\n  name = " << name << "\n  type = ORV_RERENDER_OPERAND\n";
  return stream << "ReRenderParams:\n profile = " << profile << "\n";
}
