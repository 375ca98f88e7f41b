/*
 * Prints the sizes and key, then both tables through printTable, which chooses between "NULL", a
 * short notice and the full values.
 */
#include "OrvAdaptSharpResults.h"

#include <iomanip>

#include "OrvDump.h"

namespace orv_adapt_sharp_results {

void printTable(std::ostream &stream, const char *label, const double *table, std::int32_t rows,
                std::int32_t cols) {
  stream << label;
  if (table == nullptr) {
    stream << "NULL\n";
    return;
  }
  if (!OrvDump::isDetailed()) {
    stream << "noise table " << orvNotDumpedText() << "\n";
    return;
  }
  stream << "\n";
  // One band is wrapped after four values: with 6 rows the line ends follow i = 3 and i = 5. With
  // 8 rows i = 7 meets both conditions and still ends one line.
  if (cols == 1) {
    for (std::int32_t i = 0; i < rows; ++i) {
      stream << std::setw(8) << table[i] << " ";
      if (i % 4 == 3 || i == rows - 1) stream << "\n";
    }
    return;
  }
  // Band after band in memory: entry i of band b is at b x rows + i.
  for (std::int32_t i = 0; i < rows; ++i) {
    // With 16 rows the line for i = 2 shows entries 2, 18 and 34. The cast comes first so that the
    // product is formed in std::size_t.
    for (std::int32_t b = 0; b < cols; ++b)
      stream << std::setw(8) << table[static_cast<std::size_t>(b) * rows + i] << " ";
    stream << "\n";
  }
}

}  // namespace orv_adapt_sharp_results

std::ostream &operator<<(std::ostream &stream, const OrvAdaptSharpResults &results) {
  stream << "OrvAdaptSharpResults:\n"
         << "  nTableRows = " << results.nTableRows << "\n"
         << "  nTableCols = " << results.nTableCols << "\n"
         << "  noise table key = " << results.noiseTableKey << "\n";
  orv_adapt_sharp_results::printTable(stream, "  OriginalNoiseTable = ", results.OriginalNoiseTable,
                                      results.nTableRows, results.nTableCols);
  // This table has one band whatever nTableCols says; passing nTableCols would read past its end.
  orv_adapt_sharp_results::printTable(stream, "  UpdatedNoiseTable = ", results.UpdatedNoiseTable,
                                      results.nTableRows, 1);
  return stream;
}
