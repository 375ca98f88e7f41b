/*
 * Replaces each table entry by the mean of its neighbours, with a shorter window at both ends.
 */
#include "shastaSmooth.h"

#include <algorithm>

void shastaSmooth(std::vector<double> &table, std::int32_t width) {
  const std::int64_t n = static_cast<std::int64_t>(table.size());
  if (width == 1 || n < 32) return;
  // 4096 entries give width 16, 100 entries give 6.
  if (width <= 0) width = static_cast<std::int32_t>(std::min<std::int64_t>(n / 16, 16));
  // Widths 16 and 17 both give h = 8, a window of 17 entries.
  const std::int64_t h = width / 2;
  const std::vector<double> source = table;
  for (std::int64_t k = 0; k < n; ++k) {
    const std::int64_t first = h >= n ? 0 : std::max<std::int64_t>(0, k - h);
    const std::int64_t last = h >= n ? n - 1 : std::min<std::int64_t>(n - 1, k + h);
    double sum = 0;
    for (std::int64_t i = first; i <= last; ++i) sum += source[static_cast<std::size_t>(i)];
    table[static_cast<std::size_t>(k)] = sum / static_cast<double>(last - first + 1);
  }
}
