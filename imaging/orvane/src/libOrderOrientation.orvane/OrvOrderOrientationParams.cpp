/*
 * Prints the tuning record as indented text, one value to a line, in the order prior and limits,
 * tables, thresholds. It sets no precision of its own, so the caller's stream settings decide how
 * many digits appear.
 */
#include "OrvOrderOrientationParams.h"

namespace orv_order_orientation_params {

// count must not exceed the length of the array behind entries, since the pointer no longer
// carries it.
void printEntries(std::ostream &stream, const char *heading, const double *entries, int count) {
  stream << heading << "\n";
  for (int i = 0; i < count; ++i) stream << "     [" << i << "] = " << entries[i] << "\n";
}

}  // namespace orv_order_orientation_params

std::ostream &OrvOrderOrientationParams::print(std::ostream &stream) const {
  using orv_order_orientation_params::printEntries;
  stream << "OrvOrderOrientationParams:\n"
         << "  prior          = " << prior << "\n"
         << "  upperProbLimit = " << upperProbLimit << "\n"
         << "  lowerProbLimit = " << lowerProbLimit << "\n"
         << "  Probabilities:\n";
  // These counts repeat the array lengths of the structs by hand and must change with them. Entry
  // 0 is printed too, although no step of the decision reads it.
  printEntries(stream, "  R : ", tables.R, 8);
  printEntries(stream, "  G : ", tables.G, 4);
  printEntries(stream, "  B : ", tables.B, 2);
  printEntries(stream, "  SM : ", tables.SM, 11);
  printEntries(stream, "  UG : ", tables.UG, 9);
  stream << "  Threshholds:\n";
  printEntries(stream, "  rmwxt : ", thresholds.rmwxt, 3);
  printEntries(stream, "  gywxt : ", thresholds.gywxt, 2);
  stream << "  bwxt = " << thresholds.bwxt << "\n"
         << "  biat = " << thresholds.biat << "\n"
         << "  gllim = " << thresholds.gllim << "\n";
  printEntries(stream, "  smlt : ", thresholds.smlt, 2);
  printEntries(stream, "  smtd : ", thresholds.smtd, 2);
  return stream << "  uglt = " << thresholds.uglt << "\n"
                << "  ugtd = " << thresholds.ugtd << "\n";
}
