/*
 * Writes a parameter record as text, one tab-indented line per field after a heading. The
 * printLine overloads handle texts, whole numbers and reals, and printTriple handles the
 * three-channel fields. The operator calls them in a fixed order that differs from the record's
 * own: key, version and scanner name come first, although the record keeps its texts at the end.
 * Nothing here changes the stream's format flags, so number base and precision are the caller's.
 */
#include "SbaParams.h"

namespace sba_params {

void printLine(std::ostream &stream, const char *label, const char *text) {
  stream << '\t' << label << " = \t" << text << '\n';
}

void printLine(std::ostream &stream, const char *label, long value) {
  stream << '\t' << label << " = \t" << value << '\n';
}

void printLine(std::ostream &stream, const char *label, double value) {
  stream << '\t' << label << " = \t" << value << '\n';
}

// Value chooses how the 16 stored bits are read before widening. A stored -1 prints as -1 with
// std::int16_t and as 65535 with std::uint16_t. A space follows each number, the last one
// included.
template <typename Value>
void printTriple(std::ostream &stream, const char *label, const std::int16_t (&values)[3]) {
  stream << '\t' << label << " = \t";
  for (const std::int16_t value : values) stream << static_cast<long>(static_cast<Value>(value)) << ' ';
  stream << '\n';
}

}  // namespace sba_params

std::ostream &operator<<(std::ostream &stream, const SbaParams &params) {
  using sba_params::printLine;
  using sba_params::printTriple;
  stream << "#   SbaParams:\n";
  printLine(stream, "key", params.key);
  printLine(stream, "version", params.version);
  printLine(stream, "scanner", params.scannerName);
  printTriple<std::int16_t>(stream, "fpa", params.fpa);
  printTriple<std::int16_t>(stream, "neu", params.neu);
  printTriple<std::int16_t>(stream, "neo", params.neo);
  // The braces widen to long explicitly. A bare 16-bit argument would convert equally well to long
  // and to double, and the call would be ambiguous.
  printLine(stream, "fosOn", long{params.fosOn});
  printLine(stream, "useHistory", long{params.useHistory});
  printLine(stream, "fmt", long{params.fmt});
  printTriple<std::int16_t>(stream, "dmd", params.dmd);
  printTriple<std::int16_t>(stream, "fpo", params.fpo);
  printLine(stream, "pcls", long{params.pcls});
  printLine(stream, "pcwf", long{params.pcwf});
  printLine(stream, "ix_pcwf", long{params.ix_pcwf});
  printLine(stream, "nonFlashAdj", long{params.nonFlashAdj});
  printLine(stream, "cmm", long{params.cmm});
  printLine(stream, "fog", long{params.fog});
  printLine(stream, "fxr", long{params.fxr});
  printLine(stream, "blk", long{params.blk});
  printLine(stream, "bxr", long{params.bxr});
  printLine(stream, "ll1", long{params.ll1});
  printLine(stream, "ll2", long{params.ll2});
  printLine(stream, "ll3", long{params.ll3});
  printLine(stream, "mff", long{params.mff});
  printLine(stream, "maxFramesToFos", long{params.maxFramesToFos});
  printLine(stream, "splicePct", long{params.splicePct});
  printLine(stream, "orderFpoLowSatLimit", long{params.orderFpoLowSatLimit});
  printLine(stream, "orderFpoHighSatLimit", long{params.orderFpoHighSatLimit});
  printLine(stream, "orderFpoMinWeight", long{params.orderFpoMinWeight});
  printLine(stream, "orderFpoMaxWeight", long{params.orderFpoMaxWeight});
  printLine(stream, "orderFpoUseExpandedSatLimit", long{params.orderFpoUseExpandedSatLimit});
  printLine(stream, "neutralUnderConstraint", params.neutralUnderConstraint);
  printLine(stream, "neutralOverConstraint", params.neutralOverConstraint);
  printLine(stream, "neutralButton", long{params.neutralButton});
  printLine(stream, "neutralBalancePoint", long{params.neutralBalancePoint});
  printLine(stream, "minPeakHeight", long{params.minPeakHeight});
  // Undoes the reader's division by ten, without the digit lost there: a file value of 127 is
  // stored as 12 and prints as 120.
  printLine(stream, "minPeakDist", long{params.minPeakDist} * 10);
  // The one triple printed as unsigned.
  printTriple<std::uint16_t>(stream, "minDmin", params.minDmin);
  printLine(stream, "pcode", params.pcode);
  printLine(stream, "sfsTable", params.sfsTable);
  printLine(stream, "writeDebugImages", long{params.writeDebugImages});
  printLine(stream, "useDMD", long{params.useDMD});
  printLine(stream, "debugDir", params.debugDir);
  return stream;
}
