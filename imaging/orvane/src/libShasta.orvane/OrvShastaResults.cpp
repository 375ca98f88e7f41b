/*
 * Prints the base results, then the low-contrast shift with the density value and the four
 * weights, and ends with an empty line that sets the record off from what follows.
 */
#include "OrvShastaResults.h"

std::ostream &operator<<(std::ostream &stream, const OrvShastaResults &results) {
  return stream << static_cast<const ShastaResults &>(results) << "OrvShastaResults:\n"
                << "lowContrastShift = " << results.lowContrastShift << "\n"
                << "cumDen99_75 = " << results.cumDen99_75 << "\n"
                << "cumDenWgt = " << results.cumDenWgt << "\n"
                << "highlightWgt = " << results.highlightWgt << "\n"
                << "fleshWgt = " << results.fleshWgt << "\n"
                << "satWgt = " << results.satWgt << "\n\n";
}
