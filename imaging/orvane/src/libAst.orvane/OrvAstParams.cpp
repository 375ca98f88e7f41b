/*
 * Tests a settings record against six rules and prints it. The number of the first broken rule
 * appears in the capability's error texts, so the order of the rules matters to callers.
 */
#include "OrvAstParams.h"

std::int32_t OrvAstParams::firstBrokenRule() const {
  // Each rule is written as what must hold, so that a value that is not a
  // number breaks it.
  const float top = maxValue;
  // The limit of 100 is tested before the doubling, so a huge slopeDelta cannot overflow it. The
  // defaults pass with 2 x 10 + 1 = 21 <= 4096 and 8 x 500 = 4000 <= 4095.
  const bool holds[] = {
      maxValue > 0,
      nominalSlope >= 0 && nominalSlope <= top,
      slopeDelta >= 1 && slopeDelta <= 100 && 2 * slopeDelta + 1 <= maxValue + 1,
      minSlope < 0 && maxSlope == -minSlope,
      lowSlopeResponse >= 0 && lowSlopeResponse <= 1,
      highSlopeResponse >= 0 && highSlopeResponse <= 1 && slopeFactor > 0 && maxSlope * slopeFactor <= top,
  };
  for (std::int32_t rule = 0; rule < 6; ++rule)
    if (!holds[rule]) return rule + 1;
  return 0;
}

std::ostream &operator<<(std::ostream &stream, const OrvAstParams &p) {
  return stream << "OrvAstParams\n"
                << "  maxValue = " << p.maxValue << "\n"
                << "  nominalSlope = " << p.nominalSlope << "\n"
                << "  slopeDelta = " << p.slopeDelta << "\n"
                << "  minSlope = " << p.minSlope << "\n"
                << "  maxSlope = " << p.maxSlope << "\n"
                << "  lowSlopeResponse = " << p.lowSlopeResponse << "\n"
                << "  highSlopeResponse = " << p.highSlopeResponse << "\n"
                << "  slopeFactor = " << p.slopeFactor << "\n";
}
