#include "OrvCitrasParams.h"

std::ostream &operator<<(std::ostream &stream, const OrvCitrasParams &p) {
  return stream << "OrvCitrasParams:\n"
                << "  sigma = " << p.sigma << "\n"
                << "  blockSize = " << p.blockSize << "\n"
                << "  minAvoidance = " << static_cast<int>(p.minAvoidance) << "\n"
                << "  maxGradient = " << p.maxGradient << "\n"
                << "  lowGradientThreshold = " << p.lowGradientThreshold << "\n"
                << "  highGradientThreshold = " << p.highGradientThreshold << "\n"
                << "  minValue = " << p.minValue << "\n"
                << "  maxValue = " << p.maxValue << "\n";
}
