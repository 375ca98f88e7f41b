/*
 * Prints the histogram's size and scale, then its bins or, below dump level 4, a placeholder text.
 * The size line shows numBins, while the loop runs over the whole bins vector.
 */
#include "OrvLightingAdjustHistogram.h"

#include <iomanip>

#include "OrvDump.h"

std::ostream &operator<<(std::ostream &stream, const OrvLightingAdjustHistogram &histogram) {
  stream << "OrvLightingAdjustHistogram:\n";
  stream << "  histogram size = " << histogram.numBins << "\n";
  stream << "  histogram scale = " << histogram.scale << "\n";
  stream << "  histogram = ";
  if (orvGetDumpLevel() < 4) return stream << orvNotDumpedText() << "\n";
  stream << "\n  ";
  for (std::size_t i = 0; i < histogram.bins.size(); ++i) {
    if (i > 0 && i % 10 == 0) stream << "\n  ";
    stream << std::setw(4) << histogram.bins[i] << " ";
  }
  return stream << "\n";
}
