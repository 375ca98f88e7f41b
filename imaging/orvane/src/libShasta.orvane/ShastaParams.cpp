/*
 * Prints the settings one field to a line in list order, then the embedded filter settings.
 */
#include "ShastaParams.h"


std::ostream &operator<<(std::ostream &stream, const ShastaParams &params) {
  stream << "ShastaParams:\n";
#define SHASTA_PRINT(kind, type, name, tag, value) stream << "  " #name " = " << params.name << "\n";
  SHASTA_PARAMS_FIELDS(SHASTA_PRINT)
#undef SHASTA_PRINT
  return stream << params.pfd;
}
