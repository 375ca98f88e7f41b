/*
 * Hands the results to the shared noise-result printer, with this type's title and flag label.
 */
#include "OrvNraResults.h"

#include "orvPrintNoiseResults.h"

std::ostream &operator<<(std::ostream &stream, const OrvNraResults &results) {
  return orvPrintNoiseResults(stream, "OrvNraResults", "performNra", results.userOverride, results.performNra,
                              results.noiseTable);
}
