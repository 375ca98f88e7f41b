#include "ShastaResults.h"

#include <iomanip>

namespace shasta_results {

// The label's line, then eight values of width 4 to a line, each line begun
// by a line break and two blanks, and a closing line break.
template <class T>
void printTable(std::ostream &stream, const char *label, const std::vector<T> &values) {
  stream << "  " << label << " =";
  for (std::size_t i = 0; i < values.size(); ++i) {
    stream << (i % 8 == 0 ? "\n  " : " ") << std::setw(4) << values[i];
  }
  stream << "\n";
}

}  // namespace shasta_results

std::ostream &operator<<(std::ostream &stream, const ShastaResults &results) {
  stream << "ShastaResults:\n";
#define SHASTA_PRINT(kind, type, name, tag, value) stream << "  " #name " = " << results.name << "\n";
  SHASTA_RESULTS_SCALARS(SHASTA_PRINT)
#undef SHASTA_PRINT
  if (ShastaResults::detailedDump.load()) {
#define SHASTA_PRINT(kind, type, name, tag, value) shasta_results::printTable(stream, #name, results.name);
    SHASTA_RESULTS_TABLES(SHASTA_PRINT)
#undef SHASTA_PRINT
  }
  return stream;
}
