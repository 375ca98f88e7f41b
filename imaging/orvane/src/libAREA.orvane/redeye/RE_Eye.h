// The eye-pair detector of one skin region: it pairs the region's
// candidates both ways round, rejects pairs by their geometry, matches the
// eye templates at both candidates, scores and classifies the pair, keeps
// the best few and lets the face verifier choose among them.
//
// Coordinates are columns and rows of the detection image, from 1.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "JImage.h"
#include "RE_EyePair.h"
#include "RE_EyeRegion.h"

class FDFaceDetector;
class RE_Parameters;

class RE_Eye {
 public:
  explicit RE_Eye(const RE_Parameters *parameters);

  // The winner's combined score (> 0), 0 without a winner or when the best
  // list cannot be made, -1 when a template cannot be had. The log is
  // written while it is non-null.
  double Detect(const JImage8 &luminance, RE_EyeRegion &region, std::ostream *log);
  // Sets the candidate's eye, sigma, corr and zone correlations; -1 (the
  // candidate unchanged) when the centred window starts before column or
  // row 1, or template and mask differ in size.
  std::int32_t Match(const JImage8 &image, const JImage8 &templ, const JImage8 &mask, RE_Candidate &candidate,
                     std::int32_t lookAround, std::int32_t zones);
  // Runs the verifier on the pair's eyes under the process-wide verifier
  // lock; returns and stores sFaceVerifier.
  double Verify_Face(const JImage8 &image, RE_EyePair &pair, FDFaceDetector &verifier);

  // The mask runs, row step and sampled template statistics of a template.
  void Prepare_Template(const JImage8 &templ, const JImage8 &mask);
  // The current window at (x, y): its image sums over the sampled runs,
  // from scratch.
  void Start_Window(const JImage8 &image, std::int32_t x, std::int32_t y);
  // The current window one column right: the sums updated by the column
  // each run gains and the one it loses.
  void Slide_Right(const JImage8 &image);
  // Correlation of the current window with the template; its image variance
  // into `variance`.
  double Window_Correlation(const JImage8 &image, double &variance) const;
  // Zone z of 1..zones at window (x, y) over every template row; -2 for a
  // zone without pixels or without contrast in image or template.
  void Zone_Correlations(const JImage8 &image, std::int32_t x, std::int32_t y, std::int32_t zones,
                         RE_Vector &zcorr) const;

  const RE_Parameters *parameters;
  const JImage8 *templateImage;
  const JImage8 *zoneMask;
  std::int32_t sampleCount;
  double templateMean;
  double templateVariance;
  std::int32_t templateWidth, templateHeight;
  std::int32_t firstRow, lastRow;
  std::vector<std::int16_t> runStart, runEnd;
  std::int32_t rowStep;
  double bestCorrelation;
  double bestVariance;
  std::int16_t bestX, bestY;
  std::int32_t windowX, windowY;
  // Wider than the image sums strictly need, so that no template size can
  // overflow them.
  std::int64_t sum1, sum2;
};
