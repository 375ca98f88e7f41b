/*
 * Prints the base record first, then one "name = value" line per entry of the threshold list.
 */
#include "OrvShastaParams.h"

std::ostream &operator<<(std::ostream &stream, const OrvShastaParams &params) {
  stream << static_cast<const ShastaParams &>(params) << "OrvShastaParams:\n";
#define ORV_SHASTA_PRINT(name, value) stream << #name " = " << params.name << "\n";
  ORV_SHASTA_THRESHOLDS(ORV_SHASTA_PRINT)
#undef ORV_SHASTA_PRINT
  return stream << "\n";
}
