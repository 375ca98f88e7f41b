// The eight lines of the block-average tone settings that the Citras and
// Asea records print first, "  <field> = <value>" each, minAvoidance as a
// number.
#pragma once

#include <ostream>

template <class Record>
std::ostream &orvPrintBlockToneSettings(std::ostream &stream, const Record &p) {
  return stream << "  sigma = " << p.sigma << "\n"
                << "  blockSize = " << p.blockSize << "\n"
                << "  minAvoidance = " << static_cast<int>(p.minAvoidance) << "\n"
                << "  maxGradient = " << p.maxGradient << "\n"
                << "  lowGradientThreshold = " << p.lowGradientThreshold << "\n"
                << "  highGradientThreshold = " << p.highGradientThreshold << "\n"
                << "  minValue = " << p.minValue << "\n"
                << "  maxValue = " << p.maxValue << "\n";
}
