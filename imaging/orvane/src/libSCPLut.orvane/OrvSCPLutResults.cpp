/*
 * Stores the builder's nine values under their names and reduces the first three, the gains, to
 * one measure of how unequal they are.
 */
#include "OrvSCPLutResults.h"

#include "SbaMath.h"

// Gains of 1.2, 1.0 and 0.8 give 3.08 - 2.96 = 0.12, so the spread is about 0.346; the order of
// the gains does not matter.
double OrvSCPLutResults::spreadOf(double r, double g, double b) {
  // Rounding can take the sum a hair below zero for equal gains.
  const double sum = r * r + g * g + b * b - r * g - r * b - g * b;
  return sum > 0.0 ? SbaMath::sqrt(sum) : 0.0;
}

void OrvSCPLutResults::setFromBuild(const double (&values)[9]) {
  // The order must match the builder's output array, since values are assigned by position alone.
  double *const fields[9] = {&redSlope,    &greenSlope, &blueSlope,    &redOffset,  &greenOffset,
                             &blueOffset, &slopeDist,  &slopeLimiter, &visualGamma};
  for (int i = 0; i < 9; ++i) *fields[i] = values[i];
  // Must follow the loop, because it reads the slopes just stored.
  scpLutWork = spreadOf(redSlope, greenSlope, blueSlope);
}

std::ostream &OrvSCPLutResults::print(std::ostream &stream) const {
  return stream << "OrvSCPLutResults:\n"
                << "  redSlope = " << redSlope << "\n"
                << "  greenSlope = " << greenSlope << "\n"
                << "  blueSlope = " << blueSlope << "\n"
                << "  redOffset = " << redOffset << "\n"
                << "  greenOffset = " << greenOffset << "\n"
                << "  blueOffset = " << blueOffset << "\n"
                << "  slopeDist = " << slopeDist << "\n"
                << "  slopeLimiter = " << slopeLimiter << "\n"
                << "  visualGamma = " << visualGamma << "\n"
                << "  scpLutWork = " << scpLutWork << "\n";
}
