/*
 * Prints an analysis record under a heading, one line a value. The lines do not follow the
 * struct's order: the biases come before the contrast, and the histogram, which the struct holds
 * right after the shifts, comes last.
 */
#include "OrvLightingAdjustResults.h"

std::ostream &operator<<(std::ostream &stream, const OrvLightingAdjustResults &results) {
  stream << "OrvLightingAdjustResults:\n";
  stream << "  inputRedShift = " << results.inputRedShift << "\n";
  stream << "  inputGreenShift = " << results.inputGreenShift << "\n";
  stream << "  inputBlueShift = " << results.inputBlueShift << "\n";
  stream << "  outputRedShift = " << results.outputRedShift << "\n";
  stream << "  outputGreenShift = " << results.outputGreenShift << "\n";
  stream << "  outputBlueShift = " << results.outputBlueShift << "\n";
  stream << "  frameNeuMax = " << results.frameNeuMax << "\n";
  stream << "  cumDen10Pred = " << results.cumDen10Pred << "\n";
  stream << "  region5NeuMax = " << results.region5NeuMax << "\n";
  stream << "  region5NeuAvg = " << results.region5NeuAvg << "\n";
  stream << "  biasFL = " << results.biasFL << "\n";
  stream << "  biasBL = " << results.biasBL << "\n";
  stream << "  contrast = " << results.contrast << "\n";
  stream << "  ht5x5a_8 = " << results.ht5x5a_8 << "\n";
  stream << "  cont_ht5x5a = " << results.cont_ht5x5a << "\n";
  // The histogram's own operator writes several lines and obeys the dump level; the values above
  // are printed at every level.
  return stream << results.histogram;
}
