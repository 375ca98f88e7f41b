// The flare estimator: measures, in the encoding of its metric, how far the
// darkest part of a frame is lifted above black relative to the frame's
// mean exposure, and builds the table that takes that lift out again.
//
// Its operations answer a message, empty on success; they let no exception
// out.
#pragma once

#include <cstdint>
#include <string>

#include "FlareParameters.h"
#include "FlareResults.h"
#include "IemHistogram.h"
#include "IemTPlane.h"

class Flare {
 public:
  // The default settings with `metric` (or none); results 0, no table.
  explicit Flare(const ColorMetricPtr &metric = ColorMetricPtr());

  // Takes the settings (texts, numbers and the shared metric); never fails.
  std::string setParameters(const FlareParameters &params);

  // Measures the flare percentage from the average-luminance plane and the
  // subsampled plane (16-bit code values). With a debug prefix the three
  // histograms go to text files beside it.
  std::string calculateFlareLevel(const IemTPlane<short> &averagePlane, const IemTPlane<short> &sampledPlane,
                                  std::int32_t blackCodeValue, const char *debugPrefix);
  // The minimum code value (a low percentile of the subsampled histogram)
  // and its exposure, the mean exposure of the average histogram and its
  // code value.
  std::string calculateAverageLuminance(const IemHistogram &averageHistogram, const IemHistogram &sampledHistogram,
                                        std::int32_t pixelCount, const char *debugPrefix);
  // Lowers the flare exposure the nearer the minimum lies to black.
  std::string blackLevelLimiting(std::int32_t blackCodeValue);
  // The table over every code value of the metric; re-balanced at
  // `aimCodeValue` (below 1: the mean, else the metric's reference), which
  // must lie inside the table.
  std::string generateFlareLut(std::int32_t aimCodeValue);

  FlareParameters params;
  FlareResults results;
};
