// The result block that the noise reductions print: "<Class>:", the
// user-override flag, the reduction flag under its own name, then the
// noise table's print or "  noiseTablePtr = NULL".
#pragma once

#include <ostream>

#include "OrvNoiseTable.h"

inline std::ostream &orvPrintNoiseResults(std::ostream &stream, const char *className, const char *performName,
                                          bool userOverride, bool perform, const OrvNoiseTablePtr &table) {
  stream << className << ":\n"
         << "  userOverride = " << userOverride << "\n"
         << "  " << performName << " = " << perform << "\n";
  if (!table) return stream << "  noiseTablePtr = NULL\n";
  return table->print(stream);
}
