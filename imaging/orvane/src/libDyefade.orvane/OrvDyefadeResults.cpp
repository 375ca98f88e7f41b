/*
 * Converts the results to and from the operand's record and prints them as text. The two
 * conversions mirror each other: everything ahead of the flags moves as one block of bytes, and
 * the two flags are translated one at a time. The order of the struct's members is therefore the
 * layout of the exported data, and moving or inserting a member changes it.
 */
#include "OrvDyefadeResults.h"

#include <cstring>

// Equal sizes keep both block copies below within the bounds of the two objects.
static_assert(sizeof(OrvDyefadeRecord) == sizeof(OrvDyefadeResults), "the record holds the results word for word");

OrvDyefadeRecord OrvDyefadeResults::record() const {
  OrvDyefadeRecord words;
  // The copy stops at the first flag, at byte 63 * 4 = 252, so the raw bytes of the bools never
  // reach the record.
  std::memcpy(static_cast<void *>(&words), this, offsetof(OrvDyefadeResults, bNeutralPlusSat));
  words.last[0] = bNeutralPlusSat ? 1 : 0;
  words.last[1] = resultFlag ? 1 : 0;
  return words;
}

OrvDyefadeResults OrvDyefadeResults::fromRecord(const OrvDyefadeRecord &words) {
  OrvDyefadeResults results;
  std::memcpy(static_cast<void *>(&results), &words, offsetof(OrvDyefadeResults, bNeutralPlusSat));
  // Comparing with 0 instead of copying the byte means a bool never holds a foreign bit pattern: a
  // flag byte of 7 is read as true and written back as 1.
  results.bNeutralPlusSat = words.last[0] != 0;
  results.resultFlag = words.last[1] != 0;
  return results;
}

std::ostream &operator<<(std::ostream &stream, const OrvDyefadeResults &r) {
  stream << "OrvDyefadeResults:\n"
         << "  analysis image resolution = " << r.analysisHeight << "x" << r.analysisWidth << "\n"
         << "  autoGo redLo = " << r.autoGoRedLo << "\n"
         << "  autoGo grnLo = " << r.autoGoGrnLo << "\n"
         << "  autoGo bluLo = " << r.autoGoBluLo << "\n"
         << "  autoGo redHi = " << r.autoGoRedHi << "\n"
         << "  autoGo grnHi = " << r.autoGoGrnHi << "\n"
         << "  autoGo bluHi = " << r.autoGoBluHi << "\n";
  // Each row holds one channel's four coefficients, in the same order as the letters in channels;
  // the pointers refer into r and are used only during this call.
  const float *const curves[3][4] = {{&r.variCurveR0, &r.variCurveR1, &r.variCurveR2, &r.variCurveR3},
                                     {&r.variCurveG0, &r.variCurveG1, &r.variCurveG2, &r.variCurveG3},
                                     {&r.variCurveB0, &r.variCurveB1, &r.variCurveB2, &r.variCurveB3}};
  const char channels[3] = {'r', 'g', 'b'};
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 4; ++i) stream << "  variCurve " << channels[c] << i << " = " << *curves[c][i] << "\n";
  // Numbers appear in whatever precision and format the caller has set on the stream.
  return stream << "  red slope = " << r.redSlope << "\n"
                << "  green slope = " << r.greenSlope << "\n"
                << "  blue slope = " << r.blueSlope << "\n"
                << "  red intercept = " << r.redIntercept << "\n"
                << "  green intercept = " << r.greenIntercept << "\n"
                << "  blue intercept = " << r.blueIntercept << "\n"
                << "  saturation mask = " << r.saturationMask << "\n"
                << "  gof = " << r.gof << "\n"
                << "  gof ratio = " << r.gofRatio << "\n"
                << "  percentage correction = " << r.percentageCorrection << "\n"
                << "  number of pixels = " << r.numberOfPixels << "\n"
                << "  matrix coeff = " << r.matrixCoeff << "\n"
                << "  raw matrix coeff = " << r.rawMatrixCoeff << "\n"
                << "  neutral offset = " << r.neutralOffset << "\n"
                << "  neutral (scale) gain = " << r.neutralGain << "\n"
                << "  neutral gamma = " << r.neutralGamma << "\n"
                << "  (tone) citras scalar factor = " << r.citrasScalarFactor << "\n"
                << "  mxb modifier value = " << r.mxbModifierValue << "\n"
                << "  minLowEndRGBMean value = " << r.minLowEndRGBMean << "\n";
}
