/*
 * Prints the metrics as indented name and value lines with no heading of its own; the printer of
 * OrvDeiResults writes one first.
 */
#include "OrvDeiMetricData.h"

// The line order differs from the order in the struct, and the print test compares the whole text,
// so a new metric printed here needs a line in that test too. The bool goes out as 1 or 0 even if
// the stream has boolalpha set.
std::ostream &operator<<(std::ostream &stream, const OrvDeiMetricData &m) {
  return stream << "   DeiFleshButton = " << m.DeiFleshButton << "\n"
                << "   DeiAggressiveness = " << m.DeiAggressiveness << "\n"
                << "   DeiEdgeMax = " << m.DeiEdgeMax << "\n"
                << "   DeiEdgeMin = " << m.DeiEdgeMin << "\n"
                << "   DeiExposureLevel = " << m.DeiExposureLevel << "\n"
                << "   DeiLumMax = " << m.DeiLumMax << "\n"
                << "   DeiLumMin = " << m.DeiLumMin << "\n"
                << "   DeiNeuFugc = " << (m.DeiNeuFugc ? 1 : 0) << "\n"
                << "   DeiFugcWorkTotal = " << m.DeiFugcWorkTotal << "\n"
                << "   DeiFugcWorkLow = " << m.DeiFugcWorkLow << "\n"
                << "   DeiFugcWorkMid = " << m.DeiFugcWorkMid << "\n"
                << "   DeiFugcWorkHigh = " << m.DeiFugcWorkHigh << "\n"
                << "   DeiExpCorrLow = " << m.DeiExpCorrLow << "\n"
                << "   DeiExpCorrMid = " << m.DeiExpCorrMid << "\n"
                << "   DeiExpCorrHigh = " << m.DeiExpCorrHigh << "\n"
                << "   DeiScpLut = " << m.DeiScpLut << "\n";
}
