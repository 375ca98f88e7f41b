/*
 * Copies the operand through dupReporting and dumps its name, type and profile; an operand built
 * without a profile prints an empty value there.
 */
#include "OrvDeRenderOperand.h"

OrvErrorPtr OrvDeRenderOperand::dup(OrvOperand *&copy) {
  return dupReporting(copy, "OrvDeRenderOperand::dup", "Failed in 'new OrvDeRenderOperand'.",
                      "src\\libDeRender.orvane\\OrvDeRenderOperand");
}

std::ostream &OrvDeRenderOperand::print(std::ostream &stream) {
  stream << "OrvDeRenderOperand:\n  name = " << name << "\n  type = ORV_DERENDER_OPERAND\n";
  return stream << "OrvDeRenderParams:\n profile = " << profile << "\n";
}
