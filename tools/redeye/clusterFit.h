// A small Gaussian mixture (diagonal covariances) fitted to feature
// vectors, written in the red-eye engine's cluster file format. A class and
// its counterpart share one feature normaliser, so that their scores of a
// vector compare.
#pragma once

#include <string>
#include <vector>

#include "redeyeSamples.h"

// A real as the trained files write it: nine significant digits, the C
// locale's point.
std::string trainedNumberText(double v);

struct FeatureNormaliser {
  std::vector<double> mean, sigma, min, max;
};

// Mean, spread (1 where a feature does not vary), minimum and maximum over
// both sets together.
FeatureNormaliser normaliserOf(const std::vector<RedeyeFeatures> &a, const std::vector<RedeyeFeatures> &b,
                               std::size_t dimension);
// Up to `maxClusters` clusters, fewer when the samples are few; with
// fewer than four samples, one broad cluster (two spreads wide) at the
// middle of the normalised range.
std::string clusterFileText(const std::vector<RedeyeFeatures> &samples, const FeatureNormaliser &normaliser,
                            int maxClusters);
