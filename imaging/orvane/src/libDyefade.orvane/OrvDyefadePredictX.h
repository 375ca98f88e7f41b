// The third stage of the dye-fade analysis: predicts the x value, the
// strength of the saturation-matrix correction, from measures of the
// corrected analysis image (neutral spread, chroma, channel differences,
// colour detail, headroom of the extreme channels, saturation) and the Mxb
// fit, by a fixed regression. Values are on the 8-bit scale.
#pragma once

#include <cstddef>
#include <cstdint>

#include "OrvDyefadePlaneSet.h"
#include "OrvDyefadeResults.h"
#include "OrvError.h"

struct OrvImageData;

class OrvDyefadePredictX {
 public:
  // The first estimate's range.
  static constexpr float kLowestBaseX = 0.0f;
  static constexpr float kHighestBaseX = 0.75f;

  // Copies the Mxb results and the image's three bands; a failure to hold
  // the samples leaves `planes` empty, which calculateXvalue reports.
  OrvDyefadePredictX(const OrvImageData &image, const OrvDyefadeResults &results);

  // xValue is 0 from the start, so it is 0 after a failure. Degenerate
  // pictures (grey, flat, without detail) divide by a floor of 1e-6 in
  // place of 0, which drives each measure to its limit; without Mxb
  // results (saturationMask or gof not above 0) the x value is the first
  // estimate.
  OrvErrorPtr calculateXvalue();
  OrvErrorPtr copyResults(OrvDyefadeResults &results) const;

  // The 3 x 3 detail filter of one band; the edge rows and then the edge
  // columns copy their inner neighbours.
  void highPass(const float *source, float *target) const;

  float xValue = 0;
  float saturationMask, numberOfPixels, gof, gofRatio, percentCorrection;
  float baseX = 0;
  float baseXScaled = 0;
  float logTerm = 0, spreadRatio = 0, differenceTerm = 0, deviationTerm = 0, detailTerm = 0, differenceWeight = 0;
  std::int32_t height, width, pixelCount, bands;
  OrvDyefadePlaneSet planes;

 private:
  OrvErrorPtr predict();
};
