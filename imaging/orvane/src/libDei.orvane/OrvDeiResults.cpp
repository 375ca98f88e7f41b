/*
 * Prints a scene's Dei results as text, closing with the metrics block, which ends in its own line
 * break.
 */
#include "OrvDeiResults.h"

std::ostream &operator<<(std::ostream &stream, const OrvDeiResults &r) {
  stream << "OrvDeiResults:\n"
         << "  DeiResult = " << r.DeiResult << "\n";
  for (const OrvDeiValue &value : r.values) stream << "  Dei " << value.name << " Value = " << value.value << "\n";
  return stream << "  terminalNode = " << r.terminalNode << "\n"
                << "  MetricData = \n"
                << r.MetricData;
}
