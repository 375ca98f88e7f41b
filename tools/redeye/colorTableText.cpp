/*
 * Counts points into a three-dimensional grid of cells, smooths the counts and prints them
 * relative to the highest. The same numbering of cells, coordinate / width rounded, serves for
 * sizing the grid, placing the points and printing the centres, so these three steps must change
 * together.
 */
#include "colorTableText.h"

#include <cmath>
#include <cstdio>

std::string colorTableText(const std::array<ColorAxis, 3> &axes, const std::vector<std::array<double, 3>> &points) {
  int first[3], count[3];
  double width[3];
  for (int a = 0; a < 3; ++a) {
    // Each axis needs at least one bin and a maximum above its minimum, or the width can't be used
    // as a divisor.
    width[a] = (axes[a].max - axes[a].min) / axes[a].bins;
    // The engine numbers cells by coordinate / width rounded, halves away
    // from zero, from the minimum's cell to the maximum's.
    first[a] = static_cast<int>(std::lround(axes[a].min / width[a]));
    // Usually one more than the bins, as both end cells count: 0 to 10 in 5 bins gives cells 0 to
    // 5. Rounding can add another: -5 to 5 in 5 bins gives cells -3 to 3, which is 7.
    count[a] = static_cast<int>(std::lround(axes[a].max / width[a])) - first[a] + 1;
  }
  const auto index = [&](int i, int j, int k) { return (static_cast<std::size_t>(k) * count[1] + j) * count[0] + i; };
  std::vector<double> counts(static_cast<std::size_t>(count[0]) * count[1] * count[2], 0.0);
  for (const auto &p : points) {
    int cell[3];
    bool inside = true;
    for (int a = 0; a < 3; ++a) {
      cell[a] = static_cast<int>(std::lround(p[a] / width[a])) - first[a];
      inside = inside && cell[a] >= 0 && cell[a] < count[a];
    }
    // A point outside on any axis is dropped, not moved to the nearest edge cell.
    if (inside) counts[index(cell[0], cell[1], cell[2])] += 1.0;
  }
  // A 3 x 3 x 3 binomial smoothing: colours next to those seen are likely
  // too, and the table has no holes inside the cloud of samples.
  std::vector<double> smooth(counts.size(), 0.0);
  double peak = 0.0;
  for (int k = 0; k < count[2]; ++k)
    for (int j = 0; j < count[1]; ++j)
      for (int i = 0; i < count[0]; ++i) {
        double sum = 0.0;
        for (int dk = -1; dk <= 1; ++dk)
          for (int dj = -1; dj <= 1; ++dj)
            for (int di = -1; di <= 1; ++di) {
              const int ii = i + di, jj = j + dj, kk = k + dk;
              if (ii < 0 || jj < 0 || kk < 0 || ii >= count[0] || jj >= count[1] || kk >= count[2]) continue;
              // The cell itself weighs 8 and a corner neighbour 1. The weights aren't divided by
              // their total of 64, since scaling by the peak cancels any common factor.
              sum += counts[index(ii, jj, kk)] * (di == 0 ? 2 : 1) * (dj == 0 ? 2 : 1) * (dk == 0 ? 2 : 1);
            }
        smooth[index(i, j, k)] = sum;
        peak = std::max(peak, sum);
      }
  std::string text;
  char line[160];
  for (int a = 0; a < 3; ++a) {
    std::snprintf(line, sizeof line, "%g %g %d\n", axes[a].min, axes[a].max, axes[a].bins);
    text += line;
  }
  for (int k = 0; k < count[2]; ++k)
    for (int j = 0; j < count[1]; ++j)
      for (int i = 0; i < count[0]; ++i) {
        // With no point inside the grid the peak is 0, and the table is written with all
        // probabilities 0.
        const double p = peak > 0 ? smooth[index(i, j, k)] / peak : 0.0;
        std::snprintf(line, sizeof line, "%g %g %g %.6f\n", (first[0] + i) * width[0], (first[1] + j) * width[1],
                      (first[2] + k) * width[2], p);
        text += line;
      }
  return text;
}
