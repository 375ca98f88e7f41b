#include "roll_neutral_lean.h"

#include <algorithm>
#include <cmath>

namespace korvel {

namespace {

struct NeutralLine {
  std::array<double, 3> at_mean{}, slope{};
  double mean_level = 0.0;
  std::array<double, 3> at(double level) const {
    std::array<double, 3> c{};
    for (std::size_t k = 0; k < 3; ++k) c[k] = at_mean[k] + slope[k] * (level - mean_level);
    return c;
  }
};

// Weighted least squares of each channel's colour against the level.
NeutralLine fit_line(const std::vector<double> &level, const std::vector<std::array<double, 3>> &colour,
                     const std::vector<double> &weight) {
  NeutralLine line;
  double w_sum = 0.0;
  for (std::size_t i = 0; i < level.size(); ++i) w_sum += weight[i], line.mean_level += weight[i] * level[i];
  line.mean_level /= w_sum;
  double spread = 0.0;
  for (std::size_t i = 0; i < level.size(); ++i) {
    const double d = level[i] - line.mean_level;
    spread += weight[i] * d * d;
    for (std::size_t k = 0; k < 3; ++k) line.at_mean[k] += weight[i] * colour[i][k];
  }
  for (std::size_t k = 0; k < 3; ++k) line.at_mean[k] /= w_sum;
  // Frames of nearly one level give no slope worth trusting.
  if (spread > 1e-6 * w_sum) {
    for (std::size_t k = 0; k < 3; ++k) {
      double covariance = 0.0;
      for (std::size_t i = 0; i < level.size(); ++i)
        covariance += weight[i] * (level[i] - line.mean_level) * (colour[i][k] - line.at_mean[k]);
      line.slope[k] = covariance / spread;
    }
  }
  return line;
}

double length(const std::array<double, 3> &v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

}  // namespace

std::vector<std::array<float, 3>> lean_to_roll_neutral(const std::vector<std::array<float, 3>> &balances) {
  if (balances.size() < kNeutralLeanFrames) return balances;
  const double scale = kNeutralFitScale, lean = kNeutralLean;
  const std::size_t n = balances.size();
  std::vector<double> level(n);
  std::vector<std::array<double, 3>> colour(n);
  for (std::size_t i = 0; i < n; ++i) {
    level[i] = (static_cast<double>(balances[i][0]) + balances[i][1] + balances[i][2]) / 3.0;
    for (std::size_t k = 0; k < 3; ++k) colour[i][k] = balances[i][k] - level[i];
  }
  // Reweighted fits: frames far from the line (subjects) weigh ever less.
  std::vector<double> weight(n, 1.0);
  NeutralLine line;
  for (int round = 0; round < 12; ++round) {
    line = fit_line(level, colour, weight);
    for (std::size_t i = 0; i < n; ++i) {
      const std::array<double, 3> fit = line.at(level[i]);
      const double r = length({colour[i][0] - fit[0], colour[i][1] - fit[1], colour[i][2] - fit[2]}) / scale;
      weight[i] = 1.0 / (1.0 + r * r);
    }
  }
  // The density: a share of each frame's departure from the roll's median
  // level, so that a dark or bright scene is not taken all the way to mid grey.
  std::vector<double> sorted = level;
  std::sort(sorted.begin(), sorted.end());
  const double median = n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0;
  std::vector<std::array<float, 3>> leaned(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::array<double, 3> fit = line.at(level[i]);
    std::array<double, 3> off{colour[i][0] - fit[0], colour[i][1] - fit[1], colour[i][2] - fit[2]};
    const double d = length(off), share = d > lean ? lean / d : 1.0;
    const double density = median + kLevelShare * (level[i] - median);
    for (std::size_t k = 0; k < 3; ++k) leaned[i][k] = static_cast<float>(density + fit[k] + share * off[k]);
  }
  return leaned;
}

}  // namespace korvel
