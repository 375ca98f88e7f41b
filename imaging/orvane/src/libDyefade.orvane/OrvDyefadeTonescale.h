// The last stage of the dye-fade analysis: the neutral tone correction of
// the faded picture (a black level, a scale gain and a gamma for all three
// channels), measured on a border-cropped copy of the analysis image, and
// the final saturation-matrix coefficient made from the predicted x value.
// The analysis image is only read.
#pragma once

#include <cstdint>

#include "OrvDyefadeParams.h"
#include "OrvDyefadeResults.h"
#include "OrvError.h"

struct OrvImageData;

class OrvDyefadeTonescale {
 public:
  OrvDyefadeTonescale(const OrvImageData &image, const OrvDyefadeParams &params, const OrvDyefadeResults &results);
  virtual ~OrvDyefadeTonescale() = default;

  // Code 1 "Exception occurred!" on failure; the coefficient is adjusted
  // by then, the tone values are not set.
  OrvErrorPtr performAnalysis();
  OrvErrorPtr copyResults(OrvDyefadeResults &results) const;
  // Step 1 of the analysis on its own: the x value clipped to 0 ..
  // upperClipMatrixCoeff (0 without the Mxb stage), raised by the user's
  // increment and held to -1/3 .. upperClipMatrixCoeff.
  void adjustMatrixCoeff();

  const OrvImageData *image;
  std::uint8_t citrasOption;
  float citrasScalar;
  float scaleBlackOffset;
  float scaleWhiteGain;
  float scaleGammaCorrection;
  float aimPopulationMean;
  float upperClipMatrixCoeff;
  float matrixCoeff;
  float whiteCalibrationScalar;
  float userGammaScale;
  float userBrightnessScale;
  float userXValueAdjustment;
  float neutralOffset = 0;
  float neutralGain = 0;
  float neutralGamma = 0;
  float mxbModifierValue;
};
