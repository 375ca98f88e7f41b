/*
 * Turns feature vectors into the text of a cluster file. normaliserOf takes the mean, spread and
 * range of each feature over two sample sets, and clusterFileText scales one set by them, fits a
 * diagonal Gaussian mixture with cluster_fit::fit and writes the result. The feature lines of the
 * file are in raw units, while the cluster means and covariances are in normalised ones, so a
 * reader has to normalise a vector before scoring it. No random numbers are used: the same samples
 * in the same order give the same text.
 */
#include "clusterFit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace cluster_fit {

// Variances below this (in normalised units) are raised to it: a feature
// that happens to be constant within one class must not make the class
// infinitely sure.
constexpr double kMinVariance = 0.25;
// Two spreads of the normalised features either way.
constexpr double kBroadVariance = 4.0;
// A diagonal cluster needs a few samples to give each feature a spread.
constexpr std::size_t kMinSamples = 4;

std::string number(double v) { return trainedNumberText(v); }

// Writes the vector as a matrix of one row, size first: {0.5, 2} becomes "1 2 0.5 2" and a
// newline.
std::string vectorText(const std::vector<double> &v) {
  std::string text = "1 " + std::to_string(v.size());
  for (double x : v) text += " " + number(x);
  return text + "\n";
}

struct Cluster {
  double weight;
  std::vector<double> mean, variance;
};

// EM over normalised samples, started from samples spread along the sum of
// the features; deterministic.
std::vector<Cluster> fit(const std::vector<std::vector<double>> &x, std::size_t D, int K) {
  const std::size_t n = x.size();
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  // Sorting indices leaves the samples in place, and the stable sort keeps samples of equal sum in
  // input order, so ties can't change the result.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return std::accumulate(x[a].begin(), x[a].end(), 0.0) < std::accumulate(x[b].begin(), x[b].end(), 0.0);
  });
  std::vector<Cluster> clusters(static_cast<std::size_t>(K));
  for (int k = 0; k < K; ++k) {
    clusters[k].weight = 1.0 / K;
    // Takes the middle sample of each of K equal slices of the order: with 40 samples and 2
    // clusters, positions 10 and 30. The index stays below n, but n must not be 0.
    clusters[k].mean = x[order[(2 * k + 1) * n / (2 * K)]];
    clusters[k].variance.assign(D, 1.0);
  }
  std::vector<double> resp(n * K);
  for (int iteration = 0; iteration < 30; ++iteration) {
    for (std::size_t i = 0; i < n; ++i) {
      double best = -1e300;
      for (int k = 0; k < K; ++k) {
        double ll = std::log(clusters[k].weight);
        for (std::size_t d = 0; d < D; ++d) {
          const double e = x[i][d] - clusters[k].mean[d];
          // The log density of a diagonal Gaussian without its 2 pi term, which is the same for
          // each cluster and cancels when the shares are normalised.
          ll -= 0.5 * (e * e / clusters[k].variance[d] + std::log(clusters[k].variance[d]));
        }
        resp[i * K + k] = ll;
        best = std::max(best, ll);
      }
      double sum = 0.0;
      // Subtracting the best log value first makes the largest term exp(0) = 1. The sum is then at
      // least 1, even for a sample so far from all clusters that the plain exponentials would
      // underflow to 0.
      for (int k = 0; k < K; ++k) sum += resp[i * K + k] = std::exp(resp[i * K + k] - best);
      for (int k = 0; k < K; ++k) resp[i * K + k] /= sum;
    }
    // The shares of all samples are settled before any cluster changes, so the clusters can be
    // updated in place and in any order.
    for (int k = 0; k < K; ++k) {
      double total = 0.0;
      for (std::size_t i = 0; i < n; ++i) total += resp[i * K + k];
      Cluster &c = clusters[k];
      // The floor keeps the logarithm of the weight finite, both in the next round and in the
      // file's LOG_PRIOR.
      c.weight = std::max(total / n, 1e-6);
      // A cluster that has lost practically all its samples keeps its old mean and variance, as
      // dividing by such a total would give meaningless values.
      if (total < 1e-9) continue;
      for (std::size_t d = 0; d < D; ++d) {
        double m = 0.0;
        for (std::size_t i = 0; i < n; ++i) m += resp[i * K + k] * x[i][d];
        m /= total;
        double v = 0.0;
        for (std::size_t i = 0; i < n; ++i) v += resp[i * K + k] * (x[i][d] - m) * (x[i][d] - m);
        c.mean[d] = m;
        c.variance[d] = std::max(v / total, kMinVariance);
      }
    }
  }
  return clusters;
}

}  // namespace cluster_fit

std::string trainedNumberText(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.9g", v);
  return text;
}

FeatureNormaliser normaliserOf(const std::vector<RedeyeFeatures> &a, const std::vector<RedeyeFeatures> &b,
                               std::size_t D) {
  // These starting values are also the answer when both sets are empty: mean 0 and sigma 1 leave a
  // vector unchanged.
  FeatureNormaliser n{std::vector<double>(D, 0.0), std::vector<double>(D, 1.0), std::vector<double>(D, 0.0),
                      std::vector<double>(D, 0.0)};
  std::vector<const RedeyeFeatures *> all;
  for (const auto *set : {&a, &b})
    for (const RedeyeFeatures &f : *set) all.push_back(&f);
  if (all.empty()) return n;
  for (std::size_t d = 0; d < D; ++d) {
    double sum = 0.0, squares = 0.0, lo = (*all[0])[d], hi = lo;
    for (const RedeyeFeatures *f : all) {
      sum += (*f)[d];
      squares += (*f)[d] * (*f)[d];
      lo = std::min(lo, (*f)[d]);
      hi = std::max(hi, (*f)[d]);
    }
    const double mean = sum / all.size();
    const double variance = squares / all.size() - mean * mean;
    n.mean[d] = mean;
    // The difference of two nearly equal numbers can come out as a tiny positive or negative value
    // for a constant feature. The threshold catches both, so there is no root of a negative number
    // and no division by 0 later.
    n.sigma[d] = variance > 1e-12 ? std::sqrt(variance) : 1.0;
    n.min[d] = lo;
    n.max[d] = hi;
  }
  return n;
}

// Each sample needs at least as many features as the normaliser has, and maxClusters must be at
// least 1 to be a valid upper bound for the clamp.
std::string clusterFileText(const std::vector<RedeyeFeatures> &samples, const FeatureNormaliser &normaliser,
                            int maxClusters) {
  namespace cf = cluster_fit;
  const std::size_t D = normaliser.mean.size();
  std::vector<std::vector<double>> x;
  for (const RedeyeFeatures &f : samples) {
    std::vector<double> y(D);
    for (std::size_t d = 0; d < D; ++d) y[d] = (f[d] - normaliser.mean[d]) / normaliser.sigma[d];
    x.push_back(y);
  }
  // About ten samples per cluster and feature pair is the least EM can use.
  const int K = std::clamp(static_cast<int>(x.size() / (5 * D)), 1, maxClusters);
  std::vector<cf::Cluster> clusters;
  // Too few samples to fit: a broad cluster over the whole normalised
  // range, against which the class's own model stands out where the class
  // is dense.
  if (x.size() < cf::kMinSamples)
    clusters.push_back({1.0, std::vector<double>(D, 0.0), std::vector<double>(D, cf::kBroadVariance)});
  else
    clusters = cf::fit(x, D, K);

  std::string text = "DIM " + std::to_string(D) + "\nMAXCLUSTERS " + std::to_string(clusters.size()) + "\n";
  text += "FEATURE_MEAN " + cf::vectorText(normaliser.mean);
  text += "FEATURE_SIGMA " + cf::vectorText(normaliser.sigma);
  text += "FEATURE_MIN " + cf::vectorText(normaliser.min);
  text += "FEATURE_MAX " + cf::vectorText(normaliser.max);
  for (std::size_t k = 0; k < clusters.size(); ++k) {
    const cf::Cluster &c = clusters[k];
    double logDet = 0.0;
    // The determinant of a diagonal matrix is the product of its diagonal, so its logarithm is a
    // sum. Two features of variance 4 give 2 ln 4 = 2.77258872.
    for (double v : c.variance) logDet += std::log(v);
    text += "CLUSTER " + std::to_string(k) + "\nCOUNT " + cf::number(c.weight * x.size()) + "\nLOG_PRIOR " +
            cf::number(std::log(c.weight)) + "\nMEAN_VECTOR " + cf::vectorText(c.mean);
    text += "INVERSE_COVARIANCE_MATRIX 1 " + std::to_string(D) + " 1 " + std::to_string(D) + "\n";
    for (std::size_t r = 0; r < D; ++r) {
      // The matrix is written in full although only its diagonal is not 0; a variance of 4 appears
      // as 0.25.
      for (std::size_t col = 0; col < D; ++col) text += (col ? " " : "") + cf::number(r == col ? 1.0 / c.variance[r] : 0.0);
      text += "\n";
    }
    text += "LOG_DETERMINANT " + cf::number(logDet) + "\n";
  }
  return text;
}
