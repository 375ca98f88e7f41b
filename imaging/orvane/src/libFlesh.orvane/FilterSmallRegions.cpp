#include "FilterSmallRegions.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace filter_small_regions {

constexpr std::size_t kMostRegions = 255;

// Keeps the marked labels with pixels, at most the 255 largest, renumbered
// in label order; every other pixel becomes 0.
void renumber(IemTPlane<short> &labels, const std::vector<std::int32_t> &counts, std::vector<bool> keep) {
  std::vector<std::int32_t> kept;
  for (std::size_t k = 1; k < keep.size(); ++k)
    if (keep[k]) kept.push_back(static_cast<std::int32_t>(k));
  if (kept.size() > kMostRegions) {
    std::stable_sort(kept.begin(), kept.end(), [&](std::int32_t a, std::int32_t b) {
      return counts[static_cast<std::size_t>(a)] < counts[static_cast<std::size_t>(b)];
    });
    for (std::size_t d = 0; d < kept.size() - kMostRegions; ++d) keep[static_cast<std::size_t>(kept[d])] = false;
  }
  std::vector<short> number(keep.size(), 0);
  short next = 0;
  for (std::size_t k = 1; k < keep.size(); ++k)
    if (keep[k]) number[k] = ++next;
  for (std::int32_t i = 0; i < labels.getRows(); ++i) {
    short *row = labels.getRow(i);
    for (std::int32_t j = 0; j < labels.getCols(); ++j)
      row[j] = row[j] > 0 ? number[static_cast<std::size_t>(row[j])] : short(0);
  }
}

}  // namespace filter_small_regions

bool FilterSmallRegions(IemTPlane<short> &labels, float percent) {
  const std::int32_t rows = labels.getRows(), cols = labels.getCols();
  std::int32_t n = 0;
  for (std::int32_t i = 0; i < rows; ++i)
    for (std::int32_t j = 0; j < cols; ++j) n = std::max<std::int32_t>(n, labels.getRow(i)[j]);
  if (n < 1) return false;
  std::vector<std::int32_t> counts(static_cast<std::size_t>(n) + 1, 0);
  for (std::int32_t i = 0; i < rows; ++i)
    for (std::int32_t j = 0; j < cols; ++j)
      if (labels.getRow(i)[j] > 0) ++counts[static_cast<std::size_t>(labels.getRow(i)[j])];
  // A size beyond every plane (or a NaN) drops every region.
  const double wanted = rows * cols * percent * 0.01f + 0.5;
  std::int32_t least = wanted < 2147483647.0 ? static_cast<std::int32_t>(wanted < 0.0 ? 0.0 : wanted) : INT32_MAX;
  if (least < 30) least = 30;
  std::vector<bool> keep(counts.size(), false), present(counts.size(), false);
  bool any = false;
  for (std::size_t k = 1; k < counts.size(); ++k) {
    keep[k] = counts[k] >= least;
    present[k] = counts[k] > 0;
    any = any || keep[k];
  }
  if (any) {
    filter_small_regions::renumber(labels, counts, keep);
    return true;
  }
  if (n > static_cast<std::int32_t>(filter_small_regions::kMostRegions))
    filter_small_regions::renumber(labels, counts, present);
  return false;
}
