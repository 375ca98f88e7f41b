// The noise estimator's settings: how images are sampled (filter, grid,
// local means), how the code-value range is binned, how residual
// histograms are pooled and clipped, and what is done with the sigmas
// (filter correction, colour-correlation masking, final scale). The derived
// fields (binWidth, lastBin, resMin, resBins) are filled by the estimator's
// set-up; nBands is always 3.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "DroskErrorRef.h"

class AneParams {
 public:
  AneParams();
  virtual ~AneParams();

  // False with the error (context "AneParams::isValid", code -1) for a
  // Laplacian box other than 3 or 5, or for settings that give the
  // estimator no bins, no residual range or no sampling grid.
  bool isValid(DroskErrorRef &error) const;
  // The first rule of the binning and sampling layout that the settings
  // break, or empty: the estimator cannot size its tables otherwise.
  std::string layoutFault() const;
  // "AneParams:" and one "  <name padded to 19>= <value>" line a field.
  void print(std::ostream &stream, std::int32_t level) const;

  double alpha = 5.0;
  double scaleFactor = 1.0;
  double tau = 0.0;
  bool correctForFilter = false;
  bool useMasking = true;
  bool useAvg = false;
  // 0 the directional cubic predictor ("Pincub"), 1 the box mean
  // ("Laplacian").
  std::int32_t filterMode = 0;
  std::int32_t filterSize = 5;
  std::int32_t codeValueMin = 0;
  std::int32_t codeValueMax = 4095;
  std::int32_t binWidth = 0;
  std::int32_t codeValueBins = 8;
  std::int32_t lastBin = 0;
  std::int32_t resMin = 0;
  std::int32_t resMax = 1000;
  std::int32_t resBins = 0;
  std::int32_t cWidth = 0;
  std::int32_t nBands = 3;
  std::int32_t minSamples = 250;
  std::int32_t rowSampling = 1;
  std::int32_t colSampling = 1;
  std::int32_t minMajorDim = 1;
  std::int32_t minNumImages = 1;
};
