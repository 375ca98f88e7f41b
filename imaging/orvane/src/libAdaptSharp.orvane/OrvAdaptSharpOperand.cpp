/*
 * Duplicates the operand through dupReporting, and prints it by presenting its own tables as a
 * results record, so that the layout is the one OrvAdaptSharpResults has.
 */
#include "OrvAdaptSharpOperand.h"

#include "OrvAdaptSharpResults.h"

OrvErrorPtr OrvAdaptSharpOperand::dup(OrvOperand *&copy) {
  return dupReporting(copy, "OrvAdaptSharpOperand::dup", "Failed in 'new OrvAdaptSharpOperand'.",
                      "src\\libAdaptSharp.orvane\\OrvAdaptSharpOperand");
}

std::ostream &OrvAdaptSharpOperand::print(std::ostream &stream) {
  // The results as the capability's record shows them, over this operand's
  // own copies of the tables.
  OrvAdaptSharpResults results;
  results.nTableRows = noiseRows;
  results.nTableCols = noiseColumns;
  // The record only borrows the storage for this call; an empty table becomes null so that it
  // prints as "NULL".
  results.OriginalNoiseTable = noiseTable.empty() ? nullptr : noiseTable.data();
  results.UpdatedNoiseTable = noiseVector.empty() ? nullptr : noiseVector.data();
  results.noiseTableKey = noiseName;
  return stream << "OrvAdaptSharpOperand\n"
                << "  name = " << name << "\n"
                << "  type = ORV_ADAPTSHARP_OPERAND\n"
                << params << results;
}
