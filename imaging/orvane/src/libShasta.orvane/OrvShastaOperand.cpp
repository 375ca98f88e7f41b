/*
 * Duplicates the Shasta operand and prints its name, type and both records.
 */
#include "OrvShastaOperand.h"

#include "OrvDump.h"

OrvErrorPtr OrvShastaOperand::dup(OrvOperand *&copy) {
  return dupReporting(copy, "OrvShastaOperand::dup", "Failed in 'new OrvShastaOperand'.",
                      "src\\libShasta.orvane\\OrvShastaOperand");
}

std::ostream &OrvShastaOperand::print(std::ostream &stream) {
  // Set before the results are streamed. The switch is shared by all `ShastaResults` objects, so
  // this choice stays in force after the call.
  ShastaResults::detailedDump.store(OrvDump::isDetailed());
  const OrvShastaParams paramsCopy = params;
  const OrvShastaResults resultsCopy = results;
  return stream << "OrvShastaOperand:\n"
                << "  name = " << name << "\n"
                << "  type = ORV_SHASTA_OPERAND\n"
                << paramsCopy << resultsCopy;
}
