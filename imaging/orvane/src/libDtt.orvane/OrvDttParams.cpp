/*
 * Writes the debug-text entries and results as text for dumps; an entry's two descriptions are
 * left out, and the unsupported flag is printed as 1 or 0.
 */
#include "OrvDttParams.h"

std::ostream &OrvDttParams::print(std::ostream &stream) const {
  stream << "OrvDttParams:\n";
  for (const OrvDttParam &entry : entries)
    stream << "  PathName = " << entry.pathName << "  Calculation =  " << entry.calculation
           << "  BitNumber = " << entry.bitNumber << "\n";
  return stream << "  UnsupportedSourceType " << (unsupportedSourceType ? 1 : 0) << "\n";
}

std::ostream &OrvDttResults::print(std::ostream &stream) const {
  return stream << "OrvDttResults:\n  DttResult = " << dttResult << " " << dttText << "\n";
}
