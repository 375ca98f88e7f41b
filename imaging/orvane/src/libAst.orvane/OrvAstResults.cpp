/*
 * Prints an analysis result, with nBins as the length of all three tables; an absent table is
 * shown as NULL.
 */
#include "OrvAstResults.h"

#include "orvPrintLutLine.h"

std::ostream &operator<<(std::ostream &stream, const OrvAstResults &results) {
  stream << "OrvAstResults\n"
         << "  nBins = " << results.nBins << "\n";
  orvPrintLutLine(stream, "  ToneLut = ", results.ToneLut, results.nBins);
  orvPrintLutLine(stream, "  SlopeLut = ", results.SlopeLut, results.nBins);
  return orvPrintLutLine(stream, "  ColorLut = ", results.ColorLut, results.nBins, 7, 4);
}
