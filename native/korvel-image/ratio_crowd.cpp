#include "ratio_crowd.h"

#include <algorithm>
#include <cmath>

namespace korvel {

RatioCrowd::RatioCrowd(float reach, float cell, CrowdScore score)
    : reach_(reach),
      cell_(cell),
      score_(score),
      cells_(static_cast<int>(2.0f * reach / cell + 0.5f)),
      counts_(static_cast<std::size_t>(cells_ * cells_)) {}

double RatioCrowd::Cell::spread() const {
  const double mean = sum / n;
  return std::sqrt(std::max(0.0, squares / n - mean * mean));
}

void RatioCrowd::add(float red, float blue, double level, std::size_t source) {
  const auto cell_of = [this](float r) { return static_cast<int>(std::floor((r + reach_) / cell_)); };
  const int a = cell_of(red), b = cell_of(blue);
  if (!(a >= 0 && a < cells_ && b >= 0 && b < cells_)) return;
  const std::size_t at = static_cast<std::size_t>(a * cells_ + b);
  const auto count = [&](Cell &k) { k.n += 1, k.sum += level, k.squares += level * level; };
  count(counts_[at]);
  if (score_ != CrowdScore::by_source) return;
  if (source >= sources_.size()) sources_.resize(source + 1);
  if (sources_[source].empty()) sources_[source].resize(counts_.size());
  count(sources_[source][at]);
}

RatioCrowd::Cell RatioCrowd::around(const Cells &counts, int a, int b) const {
  Cell window;
  for (int i = std::max(0, a - 1); i <= std::min(cells_ - 1, a + 1); ++i)
    for (int j = std::max(0, b - 1); j <= std::min(cells_ - 1, b + 1); ++j) {
      const Cell &k = counts[static_cast<std::size_t>(i * cells_ + j)];
      window.n += k.n, window.sum += k.sum, window.squares += k.squares;
    }
  return window;
}

std::optional<std::array<float, 2>> RatioCrowd::densest(double least, double least_spread) const {
  double most = 0.0;
  int best_a = -1, best_b = -1;
  for (int a = 0; a < cells_; ++a)
    for (int b = 0; b < cells_; ++b) {
      const Cell window = around(counts_, a, b);
      if (window.n < least) continue;
      const double spread = window.spread();
      if (!(spread > least_spread)) continue;
      double score = 0.0;
      if (score_ == CrowdScore::pooled) {
        score = window.n * spread;
      } else {
        for (const Cells &source : sources_) {
          if (source.empty()) continue;
          const Cell own = around(source, a, b);
          if (own.n > 0) score += std::sqrt(own.n) * own.spread();
        }
      }
      if (score > most) most = score, best_a = a, best_b = b;
    }
  if (best_a < 0) return std::nullopt;
  const auto middle = [this](int k) { return (static_cast<float>(k) + 0.5f) * cell_ - reach_; };
  return std::array<float, 2>{middle(best_a), middle(best_b)};
}

}  // namespace korvel
