/*
 * Prints the settings as indented text lines. The number lines have a function of their own
 * because both the record's operator and OrvLightingAdjustDPI::print end with them.
 */
#include "OrvLightingAdjustParams.h"

std::ostream &operator<<(std::ostream &stream, const OrvLightingAdjustParams &params) {
  stream << "OrvLightingAdjustParams:\n";
  stream << "  key = " << params.key << "\n";
  stream << "  version = " << params.version << "\n";
  // Labelled a code, but the number is the line of the value that did not read.
  stream << "  error code = " << params.errorLine << "\n";
  return printLightingAdjustNumbers(stream, params);
}

std::ostream &printLightingAdjustNumbers(std::ostream &stream, const OrvLightingAdjustParams &params) {
  stream << "  backlit offset = " << params.backlitOffset << "\n";
  stream << "  backlit coeff = " << params.backlitCoeff << "\n";
  stream << "  frontlit offset = " << params.frontlitOffset << "\n";
  stream << "  frontlit coeff = " << params.frontlitCoeff << "\n";
  stream << "  backlitScalar = " << params.backlitScalar << "\n";
  stream << "  cumDenFrameMax = " << params.cumDenFrameMax << "\n";
  stream << "  histogram size = " << params.histSize << "\n";
  return stream << "  histogram scale = " << params.histScale << "\n";
}
