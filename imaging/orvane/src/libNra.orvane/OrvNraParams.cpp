/*
 * Prints a parameter set as text; the Nra tests compare whole sets by this text, so a field
 * dropped here would go unchecked there.
 */
#include "OrvNraParams.h"

// All three sigmas print whatever nSigmaBands says, and the flag prints as 0 or 1 unless the
// stream has boolalpha set.
std::ostream &operator<<(std::ostream &stream, const OrvNraParams &params) {
  return stream << "OrvNraParams:\n"
                << "  key = " << params.key << "\n"
                << "  version = " << params.version << "\n"
                << "  maxHighStopExposure = " << params.maxHighStopExposure << "\n"
                << "  minHighStopExposure = " << params.minHighStopExposure << "\n"
                << "  minLowStopExposure = " << params.minLowStopExposure << "\n"
                << "  maxLowStopExposure = " << params.maxLowStopExposure << "\n"
                << "  windowSize = " << params.windowSize << "\n"
                << "  scaleFactor = " << params.scaleFactor << "\n"
                << "  bUseFalloff = " << params.bUseFalloff << "\n"
                << "  nSigmaBands = " << params.nSigmaBands << "\n"
                << "  aDefaultSigma = " << params.aDefaultSigma[0] << " " << params.aDefaultSigma[1] << " "
                << params.aDefaultSigma[2] << "\n";
}
