#include "ratio_crowd.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace korvel {

RatioCrowd::RatioCrowd(float reach, float cell)
    : reach_(reach),
      cell_(cell),
      cells_(static_cast<int>(2.0f * reach / cell + 0.5f)),
      counts_(static_cast<std::size_t>(cells_ * cells_)) {}

void RatioCrowd::add(float red, float blue, double level) {
  const auto cell_of = [this](float r) { return static_cast<int>(std::floor((r + reach_) / cell_)); };
  const int a = cell_of(red), b = cell_of(blue);
  if (!(a >= 0 && a < cells_ && b >= 0 && b < cells_)) return;
  Cell &k = counts_[static_cast<std::size_t>(a * cells_ + b)];
  k.n += 1, k.sum += level, k.squares += level * level;
}

std::optional<std::array<float, 2>> RatioCrowd::densest(double least, double least_spread) const {
  double most = 0.0;
  int best_a = -1, best_b = -1;
  for (int a = 0; a < cells_; ++a)
    for (int b = 0; b < cells_; ++b) {
      Cell around;
      for (int i = std::max(0, a - 1); i <= std::min(cells_ - 1, a + 1); ++i)
        for (int j = std::max(0, b - 1); j <= std::min(cells_ - 1, b + 1); ++j) {
          const Cell &k = counts_[static_cast<std::size_t>(i * cells_ + j)];
          around.n += k.n, around.sum += k.sum, around.squares += k.squares;
        }
      if (around.n < least) continue;
      const double mean = around.sum / around.n;
      const double spread = std::sqrt(std::max(0.0, around.squares / around.n - mean * mean));
      if (!(spread > least_spread)) continue;
      const double score = around.n * spread;
      if (score > most) most = score, best_a = a, best_b = b;
    }
  if (best_a < 0) return std::nullopt;
  const auto middle = [this](int k) { return (static_cast<float>(k) + 0.5f) * cell_ - reach_; };
  return std::array<float, 2>{middle(best_a), middle(best_b)};
}

}  // namespace korvel
