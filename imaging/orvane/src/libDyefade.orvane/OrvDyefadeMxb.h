// The second stage of the dye-fade analysis, a fit of m x + b per channel:
// on the pre-processed analysis image it picks the pixels whose colour is
// close to the picture's typical colour offset, fits per channel the line
// that maps them onto their neutral value, blends that fit with simpler
// colour models by how well each neutralises them, and rewrites the
// analysis image through the blended lines.
#pragma once

#include "OrvDyefadeParams.h"
#include "OrvDyefadeResults.h"
#include "OrvError.h"

struct OrvImageData;

class OrvDyefadeMxb {
 public:
  OrvDyefadeMxb(OrvImageData &image, const OrvDyefadeParams &params);
  virtual ~OrvDyefadeMxb() = default;

  // Rewrites the analysis image; code 1 "Exception occurred, message is
  // '...'" or "Unknown exception occurred." on failure.
  OrvErrorPtr performAnalysis();
  OrvErrorPtr copyResults(OrvDyefadeResults &results) const;

  float minimumCheck;
  double saturationThreshold;
  double saturationMask = 0;
  double gof = 0;
  double gofRatio = 0;
  double percentCorrection = 0;
  double maskFraction = 0;
  float slope[3] = {0, 0, 0};
  float intercept[3] = {0, 0, 0};
  OrvImageData *image;
};
