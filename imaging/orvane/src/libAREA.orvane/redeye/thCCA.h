// Labelled, sizeable blobs of a skin-probability map (one 16-bit plane,
// samples 0..255): a threshold chosen from the histogram of the map at its
// edges, optional growing into neighbours of similar probability, and the
// 8-connected components large enough for the analysis.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "IemImage.h"
#include "IemTPlane.h"

class thCCA {
 public:
  static constexpr std::int32_t kWeightEntries = 501;

  thCCA();

  // Null on success (`output` then refers to the labelled image), else a
  // text valid while this object lives; `output` is then unchanged. The
  // input handle is left referring to the thresholded map.
  const char *process_image(IemImage &output, IemImage &input);
  // Replaces the image's body by its thresholded map (0 or 255); -1 when no
  // threshold could be computed.
  std::int32_t getthresholdedmap(IemImage &image);
  // One growing pass into `target`; -1 when the probability image is
  // missing or of another size than the thresholded plane.
  std::int32_t GrowProbability(IemTPlane<short> &target, std::int32_t window, double threshold,
                               const IemImage &probability, const IemTPlane<short> &thresholded);
  // Components of the input into the output (which may be the input);
  // -2 when the fill stack is exhausted, -3 when it cannot be allocated.
  std::int32_t CCA(const IemTPlane<short> &input, IemTPlane<short> &output, const double *weights,
                   double minimumFraction);
  // Each bin the mean (or sum) of the window around it that exists; -1 for
  // a window below 2 or not below the length.
  static std::int32_t smoothHistogram(std::int32_t window, std::vector<double> &output,
                                      const std::vector<double> &input, bool average);

  double weightFloor;
  double growThreshold;
  std::int32_t growWindow;
  std::int32_t growEnabled;
  std::int32_t growPasses;
  double areaWeights[kWeightEntries];
  std::int32_t weightRampLength;
  std::int32_t fillCompactRegions;
  IemImage probabilityImage;

 private:
  std::string errorText;
};
