/*
 * Writes the tuning and the results as text, a title and then one "name = value" line for each
 * printed field. Both methods only read their record and return the stream they were given, so a
 * caller can go on writing to it.
 */
#include "OrvPanDetectParams.h"

// The order is that of the text, not of the record: modPercentile comes before minModPercentile
// here but after it in memory. The tests compare this text literally.
std::ostream &OrvPanDetectParams::print(std::ostream &stream) const {
  return stream << "OrvPanDetectParams:\n"
                << "  fpoThreshold = " << fpoThreshold << "\n"
                << "  dminThreshold = " << dminThreshold << "\n"
                << "  densityPercentile = " << densityPercentile << "\n"
                << "  topRowPercent = " << topRowPercent << "\n"
                << "  bottomRowPercent = " << bottomRowPercent << "\n"
                << "  modThreshold = " << modThreshold << "\n"
                << "  modPercentile = " << modPercentile << "\n"
                << "  minModPercentile = " << minModPercentile << "\n"
                << "  densToModSlope = " << densToModSlope << "\n";
}

// Before an analysis the counts, rows and percentages show -1. The separator after the third aDmin
// value belongs to the text the facade test looks for.
std::ostream &OrvPanDetectResults::print(std::ostream &stream) const {
  return stream << "OrvPanDetectResults:\n"
                << "  nRows = " << nRows << "\n"
                << "  nColumns = " << nColumns << "\n"
                << "  densityPercent = " << densityPercent << "\n"
                << "  iTopInterior = " << iTopInterior << "\n"
                << "  iBottomInterior = " << iBottomInterior << "\n"
                << "  modPercent = " << modPercent << "\n"
                << "  bUsedDmin = " << static_cast<char>(bUsedDmin) << "\n"
                << "  bIsPanoramic = " << static_cast<char>(bIsPanoramic) << "\n"
                << "  aDmin = [" << aDmin[0] << ", " << aDmin[1] << ", " << aDmin[2] << ", " << "]\n";
}
