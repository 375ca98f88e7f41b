/*
 * Writes the film-contrast settings as text, one labelled line a field. The mode line has a
 * function of its own because the analysis results print the same line, so a change to it shows in
 * both listings.
 */
#include "OrvFugcParams.h"

std::ostream &orvPrintFugcMode(std::ostream &stream, std::int32_t mode) {
  return stream << "  mode = " << (mode == OrvFugcParams::kNeutral ? "NEUTRAL" : "RGB") << "\n";
}

std::ostream &operator<<(std::ostream &stream, const OrvFugcParams &params) {
  stream << "OrvFugcParams:\n";
  orvPrintFugcMode(stream, params.mode);
  stream << "  bAdjustSaturation = " << (params.bAdjustSaturation ? "true" : "false") << "\n";
  stream << "  aFilmAimDmin = " << params.aFilmAimDmin[0] << " " << params.aFilmAimDmin[1] << " "
         << params.aFilmAimDmin[2] << "\n";
  // From here on several labels differ from the names a parameter file uses: this field is read
  // there as rgbWorkLut. The printed lines are therefore not a parameter file to read back.
  stream << "  RGB_LutUsedForWork = " << params.rgbWorkLut << "\n";
  stream << "  HistogramMinValue = " << params.minValue << "\n";
  stream << "  HistogramMaxValue = " << params.maxValue << "\n";
  stream << "  LowWorkRange = " << params.lowWorkRange[0] << " " << params.lowWorkRange[1] << "\n";
  stream << "  MidWorkRange = " << params.midWorkRange[0] << " " << params.midWorkRange[1] << "\n";
  stream << "  HighWorkRange= " << params.highWorkRange[0] << " " << params.highWorkRange[1] << "\n";
  stream << "  LowRangeMultiplierNeu = " << params.lowRangeMultiplier << "\n";
  stream << "  MidRangeMultiplierNeu = " << params.midRangeMultiplier << "\n";
  stream << "  HighRangeMultiplierNeu = " << params.highRangeMultiplier << "\n";
  return stream << "  correctionLutKey = " << params.correctionLutKey << "\n";
}
