/*
 * Writes an analysis result as text: the length, then the tables, which all go through one line
 * printer with that same length.
 */
#include "OrvAseaResults.h"

#include "orvPrintLutLine.h"

std::ostream &operator<<(std::ostream &stream, const OrvAseaResults &r) {
  stream << "# OrvAseaResults:\n"
         << "  lutSize = " << r.lutSize << "\n";
  // A null table is handed on unchecked and comes out as NULL.
  orvPrintLutLine(stream, "  RedAseaLut = ", r.RedAseaLut, r.lutSize);
  orvPrintLutLine(stream, "  GreenAseaLut = ", r.GreenAseaLut, r.lutSize);
  orvPrintLutLine(stream, "  BlueAseaLut = ", r.BlueAseaLut, r.lutSize);
  orvPrintLutLine(stream, "  FlareAseaLut = ", r.FlareAseaLut, r.lutSize);
  return orvPrintLutLine(stream, "  ContrastAseaLut = ", r.ContrastAseaLut, r.lutSize);
}
