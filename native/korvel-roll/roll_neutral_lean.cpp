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

struct Frames {
  std::vector<double> level;
  std::vector<std::array<double, 3>> colour;
  double median_level = 0.0;
};

// Each frame's level (the mean of its offsets) and colour (its offsets less
// the level), with the roll's median level.
Frames frames_of(const std::vector<std::array<float, 3>> &balances) {
  Frames f;
  const std::size_t n = balances.size();
  f.level.resize(n);
  f.colour.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    f.level[i] = (static_cast<double>(balances[i][0]) + balances[i][1] + balances[i][2]) / 3.0;
    for (std::size_t k = 0; k < 3; ++k) f.colour[i][k] = balances[i][k] - f.level[i];
  }
  std::vector<double> sorted = f.level;
  std::sort(sorted.begin(), sorted.end());
  f.median_level = n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0;
  return f;
}

// The lowest and highest shift of level, per frame, that a departure along
// the line's slope may be taken as (both 0: none).
using SlopeReach = std::vector<std::array<double, 2>>;

// Each frame at `kLevelShare` of its departure from the roll's median level,
// so that a dark or bright scene is not taken all the way to mid grey, with
// the line's colour there: at the frame's first level when `at_new_level` is
// false, at its new one when true; plus its own lean off the line at its
// first level, less what of it `reach` takes along the line's slope, at most
// `lean`.
std::vector<std::array<float, 3>> leaned(const Frames &f, const NeutralLine &line, bool at_new_level, double lean,
                                         const SlopeReach &reach = {}) {
  const double slope_length = length(line.slope);
  std::vector<std::array<float, 3>> out(f.level.size());
  for (std::size_t i = 0; i < f.level.size(); ++i) {
    const std::array<double, 3> fit = line.at(f.level[i]);
    std::array<double, 3> off{f.colour[i][0] - fit[0], f.colour[i][1] - fit[1], f.colour[i][2] - fit[2]};
    if (i < reach.size() && slope_length > 1e-6) {
      const double along = (off[0] * line.slope[0] + off[1] * line.slope[1] + off[2] * line.slope[2]) /
                           (slope_length * slope_length);
      const double shift = std::clamp(along, reach[i][0], reach[i][1]);
      for (std::size_t k = 0; k < 3; ++k) off[k] -= shift * line.slope[k];
    }
    const double d = length(off), share = d > lean ? lean / d : 1.0;
    const double density = f.median_level + kLevelShare * (f.level[i] - f.median_level);
    const std::array<double, 3> base = at_new_level ? line.at(density) : fit;
    for (std::size_t k = 0; k < 3; ++k) out[i][k] = static_cast<float>(density + base[k] + share * off[k]);
  }
  return out;
}

}  // namespace

std::vector<std::array<float, 3>> lean_to_roll_neutral(const std::vector<std::array<float, 3>> &balances) {
  if (balances.size() < kNeutralLeanFrames) return balances;
  const double scale = kNeutralFitScale;
  const Frames f = frames_of(balances);
  const std::size_t n = balances.size();
  // Reweighted fits: frames far from the line (subjects) weigh ever less.
  std::vector<double> weight(n, 1.0);
  NeutralLine line;
  for (int round = 0; round < 12; ++round) {
    line = fit_line(f.level, f.colour, weight);
    for (std::size_t i = 0; i < n; ++i) {
      const std::array<double, 3> fit = line.at(f.level[i]);
      const double r =
          length({f.colour[i][0] - fit[0], f.colour[i][1] - fit[1], f.colour[i][2] - fit[2]}) / scale;
      weight[i] = 1.0 / (1.0 + r * r);
    }
  }
  return leaned(f, line, false, kNeutralLean);
}

namespace {

// Per frame, how far along the line's slope its departure may be taken as
// the level its scene balance read its grey at: a departure of s × slope is
// what offsets that make the film's greys neutral at level pivot - s leave
// under the gains (A = pivot - s, see the header), and A lies among the
// frame's tones after its offsets. Only ever towards no departure: a reach
// that would add one stops at 0.
SlopeReach scene_grey_reach(const Frames &f, std::span<const FrameSamples> samples, double pivot) {
  SlopeReach reach(f.level.size(), {0.0, 0.0});
  for (std::size_t i = 0; i < f.level.size() && i < samples.size(); ++i) {
    const FrameSamples &s = samples[i];
    const std::size_t count = std::min({s[0].size(), s[1].size(), s[2].size()});
    if (count == 0) continue;
    double low = static_cast<double>(s[0][0]) + s[1][0] + s[2][0], high = low;
    for (std::size_t j = 1; j < count; ++j) {
      const double tone = static_cast<double>(s[0][j]) + s[1][j] + s[2][j];
      low = std::min(low, tone), high = std::max(high, tone);
    }
    low = low / 3.0 + f.level[i], high = high / 3.0 + f.level[i];
    reach[i] = {std::min(0.0, pivot - high), std::max(0.0, pivot - low)};
  }
  return reach;
}

}  // namespace

std::vector<std::array<float, 3>> lean_to_film_neutral(const std::vector<std::array<float, 3>> &balances,
                                                       const RollNeutral &neutral, float pivot,
                                                       std::span<const FrameSamples> samples) {
  if (balances.empty()) return balances;
  for (float g : neutral.gain)
    if (!(g > 0.0f) || !std::isfinite(g)) return lean_to_roll_neutral(balances);
  // o_c(K) = K / g_c + q_c: its mean is K × mean(1 / g) + mean(q), so the
  // line's colour at level L is o_c(K) - L for the K that gives L.
  std::array<double, 3> inverse{}, q{};
  double mean_inverse = 0.0, mean_q = 0.0;
  for (std::size_t k = 0; k < 3; ++k) {
    inverse[k] = 1.0 / neutral.gain[k];
    q[k] = pivot - inverse[k] * pivot - neutral.centre[k];
    mean_inverse += inverse[k] / 3.0;
    mean_q += q[k] / 3.0;
  }
  NeutralLine line;
  for (std::size_t k = 0; k < 3; ++k) {
    line.slope[k] = inverse[k] / mean_inverse - 1.0;
    line.at_mean[k] = q[k] - inverse[k] * mean_q / mean_inverse;  // at level 0
  }
  const Frames f = frames_of(balances);
  return leaned(f, line, true, kFilmNeutralLean, scene_grey_reach(f, samples, pivot));
}

}  // namespace korvel
