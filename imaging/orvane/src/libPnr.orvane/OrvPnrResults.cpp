/*
 * Prints an analysis result by handing its heading, flag label and fields to orvPrintNoiseResults.
 */
#include "OrvPnrResults.h"

#include "orvPrintNoiseResults.h"

std::ostream &operator<<(std::ostream &stream, const OrvPnrResults &results) {
  return orvPrintNoiseResults(stream, "OrvPnrResults", "performPnr", results.userOverride, results.performPnr,
                              results.noiseTable);
}
