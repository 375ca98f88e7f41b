// What an adaptive-sharpening analysis leaves: the scene's noise table as
// doubles (rows x cols, band after band), the neutral one-band table derived
// from it (rows), and the scene table's key. The arrays belong to the
// capability that made them; the record only points at them.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

struct OrvAdaptSharpResults {
  std::int32_t nTableRows = 0;
  std::int32_t nTableCols = 0;
  double *OriginalNoiseTable = nullptr;
  double *UpdatedNoiseTable = nullptr;
  std::string noiseTableKey;
};

// "OrvAdaptSharpResults:", the sizes and key, then both tables: in detailed
// dumps one line per code value (every band's value on it; a one-band table
// four values a line), each value 8 wide and a blank; else "noise table"
// and the not-dumped text; "NULL" for a table that is not there.
std::ostream &operator<<(std::ostream &stream, const OrvAdaptSharpResults &results);
