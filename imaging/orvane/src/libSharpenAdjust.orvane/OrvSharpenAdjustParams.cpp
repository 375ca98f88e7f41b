/*
 * Writes a parameter set as text: the weights and thresholds first, then the low, normal and high
 * tables through printTable, which writes the numbers only when OrvDump is set to detailed.
 */
#include "OrvSharpenAdjustParams.h"

#include <iomanip>

#include "OrvDump.h"

namespace orv_sharpen_adjust_params {

void printTable(std::ostream &stream, const char *name, const float *table) {
  stream << "  " << name << " = ";
  if (!OrvDump::isDetailed()) {
    stream << orvNotDumpedText() << "\n";
    return;
  }
  stream << "\n";
  // Precision sticks to a stream, so the caller's value is saved here and put back after the
  // table. setw lasts for one value only and is set again for each; alignment sticks as well and
  // is left at right.
  const std::streamsize precision = stream.precision(5);
  for (std::int32_t row = 0; row < OrvSharpenAdjustParams::kRows; ++row) {
    for (std::int32_t column = 0; column < OrvSharpenAdjustParams::kColumns; ++column)
      stream << std::left << std::setw(10) << table[row * OrvSharpenAdjustParams::kColumns + column] << std::right
             << " ";
    stream << "\n";
  }
  stream.precision(precision);
}

}  // namespace orv_sharpen_adjust_params

std::ostream &operator<<(std::ostream &stream, const OrvSharpenAdjustParams &p) {
  stream << "OrvSharpenAdjustParams\n"
         << "  contrastWeight = " << p.contrastWeight << "\n"
         << "  noiseWeight = " << p.noiseWeight << "\n"
         << "  sharpeningWeight = " << p.sharpeningWeight << "\n"
         << "  fleshWeight = " << p.fleshWeight << "\n"
         << "  lowThreshold = " << p.lowThreshold << "\n"
         << "  highThreshold = " << p.highThreshold << "\n";
  orv_sharpen_adjust_params::printTable(stream, "aLowSharpeningTbl", p.aLowSharpeningTbl);
  orv_sharpen_adjust_params::printTable(stream, "aNormalSharpeningTbl", p.aNormalSharpeningTbl);
  orv_sharpen_adjust_params::printTable(stream, "aHighSharpeningTbl", p.aHighSharpeningTbl);
  return stream;
}
