// The values of the dye-fade restoration: the automatic per-channel maps
// and their vari-curves, the slope and offset of the Mxb fit, the neutral
// tone curve and the saturation matrix with its low-pass. Copied by value
// everywhere (attribute, operation, kernel). The text form is the one the
// graph's text save format carries for the "params" attribute.
#pragma once

#include <cstdint>
#include <istream>
#include <ostream>

struct ImaDyefadeParams {
  float mxbModifierValue = 1.0f;
  float autoGoRedLo = 0.0f;
  float autoGoGrnLo = 0.0f;
  float autoGoBluLo = 0.0f;
  float autoRedHi = 0.0f;
  float autoGrnHi = 0.0f;
  float autoBluHi = 0.0f;
  float param8_0 = 0.0f;
  float param5_2 = 0.0f;
  float param5_3 = 0.0f;
  float param5_4 = 0.0f;
  float variCurveR0 = 0.0f, variCurveR1 = 0.0f, variCurveR2 = 0.0f, variCurveR3 = 0.0f;
  float variCurveG0 = 0.0f, variCurveG1 = 0.0f, variCurveG2 = 0.0f, variCurveG3 = 0.0f;
  float variCurveB0 = 0.0f, variCurveB1 = 0.0f, variCurveB2 = 0.0f, variCurveB3 = 0.0f;
  // Each channel's white level: a vari-curve is fitted between the black
  // level and this one and bends nothing above it. 255, the top of the
  // scale, keeps the curve up to the top.
  float variCurveRedTop = 255.0f, variCurveGrnTop = 255.0f, variCurveBluTop = 255.0f;
  float redSlope = 1.0f, redOffset = 0.0f;
  float greenSlope = 1.0f, greenOffset = 0.0f;
  float blueSlope = 1.0f, blueOffset = 0.0f;
  bool bNeutralPlusSat = true;
  float blackOffset = 0.0f;
  float whiteGain = 1.0f;
  float neutralGamma = 1.0f;
  float toneColorFactor = 0.75f;
  float satLpfSigma = 0.84932f;
  std::int32_t satLpfSize = 3;
  float satMatrixCoeff = 0.0f;
  std::int16_t maxValue = 4095;
  // Carried for the analysis; no pixel step reads them.
  float minLowEndRGBMean = 0.0f;
  float gamma = 0.0f;
  float scale = 0.0f;
};

// Field by field; floats compare by value.
bool operator==(const ImaDyefadeParams &a, const ImaDyefadeParams &b);
inline bool operator!=(const ImaDyefadeParams &a, const ImaDyefadeParams &b) { return !(a == b); }

// "# ImaDyefadeParams:" and one "key = value" line per field; the curves'
// white levels only when one is set below the top of the scale. A float is
// written with six significant digits when they read back to the same
// value, else with nine, so that a saved graph restores every bit.
std::ostream &operator<<(std::ostream &stream, const ImaDyefadeParams &params);
// Reads "key = value" lines of up to 255 characters (a longer line's first
// 255 are dropped and the rest read as the next line), skipping empty lines
// and those starting with '#', '*', CR or LF, and keys it does not know.
// Stops quietly at a line without that shape or a value that does not scan;
// the fields read so far keep their new values.
std::istream &operator>>(std::istream &stream, ImaDyefadeParams &params);
