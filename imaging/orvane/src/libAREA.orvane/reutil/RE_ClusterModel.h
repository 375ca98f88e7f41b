// A trained Gaussian mixture over a feature vector: the red-eye detector
// compares a vector's score under a model with its score under the matching
// "Non" model.
#pragma once

#include <cstdint>
#include <istream>
#include <vector>

#include "RE_Matrix.h"
#include "RE_Vector.h"

class RE_ClusterModel {
 public:
  // Largest feature and cluster counts a file may name: the matrices are
  // indexed in 16 bits, and the per-cluster tables are made before the
  // blocks that fill them are read.
  static constexpr std::int32_t kMaxFeatures = 32767;
  static constexpr std::int32_t kMaxClusters = 65536;

  RE_ClusterModel() = default;

  // No features and no clusters.
  void clear();
  // Counts, log priors and log determinants of K zeros and K empty means
  // and matrices for the blocks to fill.
  void allocate(std::int32_t clusterCount);

  // False when the file can't be opened or its model is malformed (see read).
  // A folder, a FIFO, a device or a socket is refused at once, the last
  // system error telling which.
  bool readFile(const char *path);
  // Reads the keyword format. False when a keyword or number is missing, a
  // range does not cover 1..D, D or K is out of bounds, a block names a
  // cluster outside 0..K-1, or a cluster was given no block. What was read
  // stays, so an incomplete model shows which cluster is missing, but it
  // scores as not-a-number.
  bool read(std::istream &in);

  // ln(sum over clusters of exp(-energy)) of the vector x (indexes 1..D);
  // not-a-number when x does not cover 1..D or the model is incomplete.
  double score(const RE_Vector &x) const;

  std::int32_t featureCount() const { return featureCount_; }
  std::int32_t clusterCount() const { return clusterCount_; }
  const RE_Vector &featureMeans() const { return featureMeans_; }
  const RE_Vector &featureScales() const { return featureScales_; }
  const RE_Vector &featureMinima() const { return featureMinima_; }
  const RE_Vector &featureMaxima() const { return featureMaxima_; }
  const RE_Vector &counts() const { return counts_; }
  const RE_Vector &logPriors() const { return logPriors_; }
  const RE_Vector &logDeterminants() const { return logDeterminants_; }
  const RE_Vector &clusterMean(std::int32_t q) const { return clusterMeans_.at(static_cast<std::size_t>(q)); }
  const RE_Matrix<double> &inverseCovariance(std::int32_t q) const {
    return inverseCovariances_.at(static_cast<std::size_t>(q));
  }
  // True when every cluster has its mean and matrix over 1..D.
  bool complete() const;

 private:
  bool readCluster(std::istream &in, std::int32_t &q);

  RE_Vector featureMeans_;
  RE_Vector featureScales_;
  RE_Vector featureMinima_;
  RE_Vector featureMaxima_;
  std::int32_t featureCount_ = 0;
  RE_Vector counts_;
  std::vector<RE_Vector> clusterMeans_;
  std::vector<RE_Matrix<double>> inverseCovariances_;
  RE_Vector logPriors_;
  RE_Vector logDeterminants_;
  std::int32_t clusterCount_ = 0;
};
