// What the noise estimator measured over a roll: the sigma table (array 0
// the bin centres, array 1 + b the sigmas of band b), the residual
// histograms (band b, bin k at b x codeValueBins + k), the image and mask
// histograms of each band, the mask's area and the number of images
// used. The results own their arrays and histograms.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "IemHistogram.h"
#include "IemLinearArray.h"

class AneResults {
 public:
  AneResults();
  virtual ~AneResults();

  // "AneResults:", the image count and mask area, then the table and the
  // two kinds of histograms, each in full only from level 3 on.
  void print(std::ostream &stream, std::int32_t level) const;

  std::vector<IemLinearArray> table;
  std::int32_t tableCount = 0;
  std::int32_t codeValueMin = 0;
  std::int32_t binWidth = 0;
  std::int32_t codeValueBins = 0;
  double maskAreaFraction = 0.0;
  std::int32_t resMin = 0;
  std::int32_t resMax = 1000;
  std::int32_t resBins = 0;
  std::vector<IemHistogram> residualHistograms;
  std::vector<IemHistogram> imageHistograms;
  std::vector<IemHistogram> maskHistograms;
  std::int32_t residualHistogramCount = 0;
  std::int32_t nInputImages = 0;
};
