/*
 * Builds a 40 by 40 grid of ratio cells and finds the 3 by 3 window with the best score. All add
 * calls must come before densest, which reads only the running sums.
 */
#include "SbaRatioCrowd.h"

#include <cstdlib>

#include "SbaMath.h"

SbaRatioCrowd::SbaRatioCrowd() : counts_(static_cast<Count *>(std::calloc(kCells * kCells, sizeof(Count)))) {}

SbaRatioCrowd::~SbaRatioCrowd() { std::free(counts_); }

void SbaRatioCrowd::add(double red, double blue, double level) {
  const double a = (red + kReach) / kCell, b = (blue + kReach) / kCell;
  // The negated test also refuses NaN, before the casts to an index.
  if (counts_ == nullptr || !(a >= 0.0 && a < kCells && b >= 0.0 && b < kCells)) return;
  Count &k = counts_[static_cast<std::int32_t>(a) * kCells + static_cast<std::int32_t>(b)];
  k.n += 1.0, k.sum += level, k.squares += level * level;
}

bool SbaRatioCrowd::densest(double least, double &red, double &blue) const {
  if (counts_ == nullptr) return false;
  double most = 0.0, mostInMiddle = 0.0;
  std::int32_t bestA = -1, bestB = -1;
  for (std::int32_t a = 0; a < kCells; ++a)
    for (std::int32_t b = 0; b < kCells; ++b) {
      Count around{};
      // Windows are clipped at the grid's edge, so a corner cell sums four cells.
      for (std::int32_t i = a > 0 ? a - 1 : 0; i <= a + 1 && i < kCells; ++i)
        for (std::int32_t j = b > 0 ? b - 1 : 0; j <= b + 1 && j < kCells; ++j) {
          const Count &k = counts_[i * kCells + j];
          around.n += k.n, around.sum += k.sum, around.squares += k.squares;
        }
      if (around.n < least) continue;
      const double mean = around.sum / around.n, variance = around.squares / around.n - mean * mean;
      // Drops windows of a single level, and those where rounding makes the variance negative.
      if (!(variance > 0.0)) continue;
      // Windows about one crowd tie whenever they hold all of it: the one
      // centred on it holds most in its middle cell.
      const double score = around.n * SbaMath::sqrt(variance), middle = counts_[a * kCells + b].n;
      // 100 cells spreading by 2 score 200 and beat 150 spreading by 1.
      if (score > most || (score == most && middle > mostInMiddle))
        most = score, mostInMiddle = middle, bestA = a, bestB = b;
    }
  if (bestA < 0) return false;
  // Index 25 gives 25.5 * 0.01 - 0.2 = 0.055.
  red = (bestA + 0.5) * kCell - kReach, blue = (bestB + 0.5) * kCell - kReach;
  return true;
}
