/*
 * Writes the heading, then lets orvPrintBlockToneSettings continue on the same stream.
 */
#include "OrvCitrasParams.h"

#include "orvPrintBlockToneSettings.h"

std::ostream &operator<<(std::ostream &stream, const OrvCitrasParams &params) {
  return orvPrintBlockToneSettings(stream << "OrvCitrasParams:\n", params);
}
