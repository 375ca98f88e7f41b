/*
 * Loads a Gaussian mixture from keyword text and scores feature vectors under it. The reading
 * order is fixed: the feature count must be known before any range is checked against it, and the
 * cluster count before the per-cluster tables are sized; each block then goes into the slot its
 * own number names. Feature indexes run from 1, cluster indexes from 0. Scoring first asks whether
 * the model is complete, so one that lacks a mean or a matrix yields not-a-number.
 */
#include "RE_ClusterModel.h"

#include <cmath>
#include <limits>

#include "DroskFileInputStream.h"
#include "RE_ReadMatrix.h"
#include "RE_ReadVector.h"
#include "RE_SkipToKeyword.h"
#include "RE_TextTokens.h"

namespace RE_ClusterModelFile {

// The evaluation indexes features, means and matrices 1..d.
bool covers(const RE_Vector &v, std::int32_t d) { return v.Contains(1) && v.Contains(d); }
bool covers(const RE_Matrix<double> &m, std::int32_t d) { return m.Contains(1, 1) && m.Contains(d, d); }

bool readVectorAfter(std::istream &in, const char *keyword, RE_Vector &v, std::int32_t d) {
  return RE_SkipToKeyword(in, keyword) && RE_ReadVector(in, v) && covers(v, d);
}

bool readRealAfter(std::istream &in, const char *keyword, double &value) {
  return RE_SkipToKeyword(in, keyword) && RE_ReadReal(in, value);
}

}  // namespace RE_ClusterModelFile

// The feature vectors are not reset here; a feature count of 0 is enough for complete() to answer
// false, so a cleared model scores as not-a-number.
void RE_ClusterModel::clear() {
  featureCount_ = 0;
  clusterCount_ = 0;
  counts_ = RE_Vector();
  logPriors_ = RE_Vector();
  logDeterminants_ = RE_Vector();
  clusterMeans_.clear();
  inverseCovariances_.clear();
}

void RE_ClusterModel::allocate(std::int32_t clusterCount) {
  clusterCount_ = clusterCount;
  counts_ = RE_Vector(0, clusterCount - 1);
  logPriors_ = RE_Vector(0, clusterCount - 1);
  logDeterminants_ = RE_Vector(0, clusterCount - 1);
  // Made anew rather than filled with copies: a copy of an empty work
  // array allocates its one-element default range, and a matrix record is
  // not copied at all.
  clusterMeans_ = std::vector<RE_Vector>(static_cast<std::size_t>(clusterCount));
  inverseCovariances_ = std::vector<RE_Matrix<double>>(static_cast<std::size_t>(clusterCount));
}

bool RE_ClusterModel::readFile(const char *path) {
  if (path == nullptr) return false;
  drosk_platform::FileInputStream in(path);
  if (!in.is_open()) return false;
  return read(in);
}

bool RE_ClusterModel::read(std::istream &in) {
  std::int32_t d = 0;
  std::int32_t k = 0;
  if (!RE_SkipToKeyword(in, "DIM") || !RE_ReadInteger(in, d) || d < 1 || d > kMaxFeatures) return false;
  featureCount_ = d;
  // Despite the keyword, k is the number of clusters required, not an upper bound: complete()
  // wants a mean and a matrix in every slot that allocate() makes. The range is checked first
  // because allocate() sizes its tables from k.
  if (!RE_SkipToKeyword(in, "MAXCLUSTERS") || !RE_ReadInteger(in, k) || k < 1 || k > kMaxClusters) return false;
  allocate(k);
  if (!RE_ClusterModelFile::readVectorAfter(in, "FEATURE_MEAN", featureMeans_, d) ||
      !RE_ClusterModelFile::readVectorAfter(in, "FEATURE_SIGMA", featureScales_, d) ||
      !RE_ClusterModelFile::readVectorAfter(in, "FEATURE_MIN", featureMinima_, d) || !RE_ClusterModelFile::readVectorAfter(in, "FEATURE_MAX", featureMaxima_, d))
    return false;
  // Blocks are read while the last one read is not the last cluster, so the
  // trainer's order 0, 1, ..., K-1 fills them all; a gap leaves a cluster
  // without a block.
  std::int32_t q = 0;
  // With k = 3 and blocks 0 and 2, reading stops after block 2, slot 1 stays empty and complete()
  // gives false.
  do {
    if (!readCluster(in, q)) return false;
  } while (q + 1 < k);
  return complete();
}

bool RE_ClusterModel::readCluster(std::istream &in, std::int32_t &q) {
  const std::int32_t d = featureCount_;
  if (!RE_SkipToKeyword(in, "CLUSTER") || !RE_ReadInteger(in, q) || q < 0 || q >= clusterCount_) return false;
  const std::size_t slot = static_cast<std::size_t>(q);
  return RE_ClusterModelFile::readRealAfter(in, "COUNT", counts_[q]) && RE_ClusterModelFile::readRealAfter(in, "LOG_PRIOR", logPriors_[q]) &&
         RE_ClusterModelFile::readVectorAfter(in, "MEAN_VECTOR", clusterMeans_[slot], d) &&
         RE_SkipToKeyword(in, "INVERSE_COVARIANCE_MATRIX") && RE_ReadMatrix(in, inverseCovariances_[slot]) &&
         RE_ClusterModelFile::covers(inverseCovariances_[slot], d) && RE_ClusterModelFile::readRealAfter(in, "LOG_DETERMINANT", logDeterminants_[q]);
}

bool RE_ClusterModel::complete() const {
  const std::int32_t d = featureCount_;
  using RE_ClusterModelFile::covers;
  // The minima and maxima are not checked here, as score() does not use them.
  if (d < 1 || !covers(featureMeans_, d) || !covers(featureScales_, d)) return false;
  for (std::size_t q = 0; q < clusterMeans_.size(); ++q)
    if (!covers(clusterMeans_[q], d) || !covers(inverseCovariances_[q], d)) return false;
  return true;
}

// One feature and one cluster as an example: feature mean 10, scale 2, cluster mean 0, inverse
// covariance 1, log determinant and log prior 0. For x = 14 the scaled value is 2, the distance 4
// and the energy 2, so the score is ln(exp(-2)) = -2.
double RE_ClusterModel::score(const RE_Vector &x) const {
  const std::int32_t d = featureCount_;
  if (!complete() || !RE_ClusterModelFile::covers(x, d)) return std::numeric_limits<double>::quiet_NaN();
  RE_Vector y(1, d);
  // The cluster means are subtracted from these scaled values, so they must be given in scaled
  // units, not in those of x.
  for (std::int32_t i = 1; i <= d; ++i) y[i] = (x[i] - featureMeans_[i]) / featureScales_[i];
  RE_Vector centred(1, d);
  double sum = 0.0;
  for (std::int32_t q = 0; q < clusterCount_; ++q) {
    const RE_Vector &mean = clusterMeans_[static_cast<std::size_t>(q)];
    const RE_Matrix<double> &inverse = inverseCovariances_[static_cast<std::size_t>(q)];
    for (std::int32_t i = 1; i <= d; ++i) centred[i] = y[i] - mean[i];
    double distance = 0.0;
    for (std::int32_t j = 1; j <= d; ++j)
      for (std::int32_t k = 1; k <= d; ++k) distance += centred[k] * inverse.At(k, j) * centred[j];
    const double energy = (logDeterminants_[q] + distance) * 0.5 - logPriors_[q];
    // Each term in extended precision, added to the double sum; no term is
    // factored out, so a sum that underflows gives minus infinity.
    sum += static_cast<double>(std::exp(-static_cast<long double>(energy)));
  }
  return std::log(sum);
}
