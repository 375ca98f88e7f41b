/*
 * Prints an analysis result as text, passing the length along with the table pointer, which may be
 * null.
 */
#include "OrvCitrasResults.h"

#include "orvPrintLutLine.h"

std::ostream &operator<<(std::ostream &stream, const OrvCitrasResults &results) {
  stream << "OrvCitrasResults:\n"
         << "  lutSize = " << results.lutSize << "\n";
  return orvPrintLutLine(stream, "  ToneLut = ", results.ToneLut, results.lutSize);
}
