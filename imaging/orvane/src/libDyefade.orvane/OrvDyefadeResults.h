// What the dye-fade analysis found: filled stage by stage by the analysis
// engine and exported by the capability. A plain record copied by value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>

#include "OrvDyefadeRecord.h"

struct OrvDyefadeResults {
  static constexpr std::int32_t kOpParamCount = 22;

  // The operand's record, word for word, the flags as the bytes 1 or 0; and
  // back, a flag byte true for any value but 0.
  OrvDyefadeRecord record() const;
  static OrvDyefadeResults fromRecord(const OrvDyefadeRecord &record);

  std::int32_t analysisHeight = 0;
  std::int32_t analysisWidth = 0;
  float autoGoRedLo = 0.0f;
  float autoGoGrnLo = 0.0f;
  float autoGoBluLo = 0.0f;
  float autoGoRedHi = 0.0f;
  float autoGoGrnHi = 0.0f;
  float autoGoBluHi = 0.0f;
  float variCurveR0 = 0.0f, variCurveR1 = 0.0f, variCurveR2 = 0.0f, variCurveR3 = 0.0f;
  float variCurveG0 = 0.0f, variCurveG1 = 0.0f, variCurveG2 = 0.0f, variCurveG3 = 0.0f;
  float variCurveB0 = 0.0f, variCurveB1 = 0.0f, variCurveB2 = 0.0f, variCurveB3 = 0.0f;
  float mxbModifierValue = 1.0f;
  float opParams[kOpParamCount] = {};
  float redSlope = 0.0f;
  float redIntercept = 0.0f;
  float greenSlope = 0.0f;
  float greenIntercept = 0.0f;
  float blueSlope = 0.0f;
  float blueIntercept = 0.0f;
  float saturationMask = 0.0f;
  float gof = 0.0f;
  float gofRatio = 0.0f;
  float percentageCorrection = 0.0f;
  float numberOfPixels = 0.0f;
  float matrixCoeff = 0.0f;
  float rawMatrixCoeff = 0.0f;
  float neutralOffset = 0.0f;
  float neutralGain = 0.0f;
  float neutralGamma = 0.0f;
  float citrasScalarFactor = 0.0f;
  float minLowEndRGBMean = 0.0f;
  float gamma = 0.0f;
  float scale = 0.0f;
  bool bNeutralPlusSat = true;
  bool resultFlag = true;
};

// Sixty-four 4-byte words, the two flags sharing the last: the word order of
// the operand's record (OrvDyefadeRecord).
static_assert(sizeof(OrvDyefadeResults) == 256, "sixty-four words");
static_assert(offsetof(OrvDyefadeResults, mxbModifierValue) == 20 * 4, "the modifier is word 20");
static_assert(offsetof(OrvDyefadeResults, redSlope) == 43 * 4, "the slopes from word 43");
static_assert(offsetof(OrvDyefadeResults, rawMatrixCoeff) == 55 * 4, "the raw coefficient is word 55");
static_assert(offsetof(OrvDyefadeResults, bNeutralPlusSat) == 63 * 4, "the flags in word 63");

// "OrvDyefadeResults:" and one indented line a value; the operation's
// values, the two flags, gamma and scale are left out.
std::ostream &operator<<(std::ostream &stream, const OrvDyefadeResults &results);
