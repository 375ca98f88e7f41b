/*
 * Prints a results record as text, listing the table's entries only while detailed dumping is on.
 */
#include "OrvPfdResults.h"

#include <iomanip>

#include "OrvDump.h"

std::ostream &operator<<(std::ostream &stream, const OrvPfdResults &results) {
  stream << "OrvPfdResults:\n";
  stream << "  lutSize = " << results.lutSize << "\n";
  if (results.paToneLut == nullptr) return stream << "  paToneLut = NULL\n";
  stream << "  paToneLut = ";
  if (!OrvDump::isDetailed()) return stream << orvNotDumpedText() << "\n";
  for (std::int32_t i = 0; i < results.lutSize; ++i) {
    // Entries 0, 8, 16 and so on open a new line.
    stream << (i % 8 == 0 ? "\n  " : " ");
    stream << std::setw(4) << results.paToneLut[i] << " ";
  }
  return stream << "\n";
}
