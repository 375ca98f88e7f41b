/*
 * Prints an adaptive-sharpening record as a heading and one indented "name = value" line per
 * field, errorCode included.
 */
#include "OrvAdaptSharpParams.h"

// The text ends with its own line end: the one that OrvAdaptSharpDPI::print adds therefore makes
// an empty line, and OrvAdaptSharpOperand::print can append the results directly. Doubles follow
// the precision set on the stream, so they may show fewer digits than the record holds.
std::ostream &operator<<(std::ostream &stream, const OrvAdaptSharpParams &p) {
  return stream << "OrvAdaptSharpParams:\n"
                << "  key = " << p.key << "\n"
                << "  version = " << p.version << "\n"
                << "  errorCode = " << p.errorCode << "\n"
                << "  lowGradientThreshold = " << p.lowGradientThreshold << "\n"
                << "  highGradientThreshold = " << p.highGradientThreshold << "\n"
                << "  maxGradient = " << p.maxGradient << "\n"
                << "  sigma = " << p.sigma << "\n"
                << "  minSharpeningFactor = " << p.minSharpeningFactor << "\n"
                << "  maxSharpeningFactor = " << p.maxSharpeningFactor << "\n"
                << "  minSnr = " << p.minSnr << "\n"
                << "  maxSnr = " << p.maxSnr << "\n"
                << "  morphWindowSize = " << p.morphWindowSize << "\n"
                << "  morphSlope = " << p.morphSlope << "\n"
                << "  highPassGain = " << p.highPassGain << "\n"
                << "  noiseBlockSize = " << p.noiseBlockSize << "\n"
                << "  minValue = " << p.minValue << "\n"
                << "  maxValue = " << p.maxValue << "\n"
                << "  toneDiffDelta = " << p.toneDiffDelta << "\n";
}
