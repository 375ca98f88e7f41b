/*
 * Builds a square histogram over two ratios and finds the window of cells with the highest score.
 * Samples enter through add or add_all, which turn the ratios into a cell index and hand it to
 * count; that keeps running sums per cell, and a second set per source when scoring by source.
 * densest then slides a 3 × 3 window over the grid, with the spread of levels worked out from the
 * sums alone, so no sample is stored.
 */
#include "ratio_crowd.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "wide_loops.h"

namespace korvel {

// The half rounds the quotient to the nearest whole count, so a float quotient just under 100
// still gives 100 cells a side. cells_ must stay declared before counts_, whose size is taken from
// it.
RatioCrowd::RatioCrowd(float reach, float cell, CrowdScore score)
    : reach_(reach),
      cell_(cell),
      score_(score),
      cells_(static_cast<int>(2.0f * reach / cell + 0.5f)),
      counts_(static_cast<std::size_t>(cells_ * cells_)) {}

double RatioCrowd::Cell::spread() const {
  const double mean = sum / n;
  // Rounding can leave a tiny negative variance when the levels are equal, hence the floor at 0.
  // Levels 1 and 3 give 10 / 2 − 2² = 1, a spread of 1.
  return std::sqrt(std::max(0.0, squares / n - mean * mean));
}

namespace {

// The cell of a ratio along one side, as a whole number.
[[gnu::always_inline]] inline int cell_of(float ratio, float reach, float cell) {
  // Floor, not a plain cast: a cast would pull ratios just below −reach up into cell 0.
  return static_cast<int>(std::floor((ratio + reach) / cell));
}

// The cells of a run of samples (a × cells + b), or −1 for one beyond the
// reach: a loop without calls or branches, run a vector at a time.
KORVEL_WIDE_LOOP void cells_of_run(const float *red, const float *blue, std::size_t count, float reach, float cell,
                                   int cells, std::int32_t *at) {
  for (std::size_t x = 0; x < count; ++x) {
    const int a = cell_of(red[x], reach, cell), b = cell_of(blue[x], reach, cell);
    const bool inside = (a >= 0) & (a < cells) & (b >= 0) & (b < cells);
    at[x] = inside ? a * cells + b : -1;
  }
}

}  // namespace

void RatioCrowd::count(std::size_t at, double level, std::size_t source) {
  const auto add_to = [&](Cell &k) { k.n += 1, k.sum += level, k.squares += level * level; };
  add_to(counts_[at]);
  if (score_ != CrowdScore::by_source) return;
  if (source >= sources_.size()) sources_.resize(source + 1);
  // A source's grid is allocated at its first counted sample, so skipped indices cost an empty
  // vector.
  if (sources_[source].empty()) sources_[source].resize(counts_.size());
  add_to(sources_[source][at]);
}

void RatioCrowd::add(float red, float blue, double level, std::size_t source) {
  const int a = cell_of(red, reach_, cell_), b = cell_of(blue, reach_, cell_);
  if (!(a >= 0 && a < cells_ && b >= 0 && b < cells_)) return;
  count(static_cast<std::size_t>(a * cells_ + b), level, source);
}

void RatioCrowd::add_all(std::span<const float> red, std::span<const float> blue, std::span<const float> level,
                         std::size_t source) {
  const std::size_t n = std::min({red.size(), blue.size(), level.size()});
  constexpr std::size_t kRun = 1024;
  std::array<std::int32_t, kRun> at;
  for (std::size_t x0 = 0; x0 < n; x0 += kRun) {
    const std::size_t m = std::min(kRun, n - x0);
    cells_of_run(red.data() + x0, blue.data() + x0, m, reach_, cell_, cells_, at.data());
    // Counting stays one by one, as neighbouring samples may fall in the same cell.
    for (std::size_t x = 0; x < m; ++x)
      if (at[x] >= 0) count(static_cast<std::size_t>(at[x]), level[x0 + x], source);
  }
}

RatioCrowd::Cell RatioCrowd::around(const Cells &counts, int a, int b) const {
  Cell window;
  // At the border the window is cut short: a corner cell sums four cells.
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
          // With equal spreads, 100 samples outweigh 4 by 5 to 1, not 25 to 1.
          if (own.n > 0) score += std::sqrt(own.n) * own.spread();
        }
      }
      // The strict comparison keeps the first of equal scores and never picks a score of 0.
      if (score > most) most = score, best_a = a, best_b = b;
    }
  if (best_a < 0) return std::nullopt;
  const auto middle = [this](int k) { return (static_cast<float>(k) + 0.5f) * cell_ - reach_; };
  return std::array<float, 2>{middle(best_a), middle(best_b)};
}

}  // namespace korvel
