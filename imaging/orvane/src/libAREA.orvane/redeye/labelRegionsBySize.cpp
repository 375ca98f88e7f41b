/*
 * Replaces the samples of a map in place by the size rank of their connected region of equal
 * samples, 1 for the largest and 0 for regions too small or ranked too low. Samples of value 0
 * form regions like the others. Rows are cut into runs, touching runs of adjacent rows are joined
 * through a parent table, and the areas summed per root decide the ranks. The map is written only
 * after the last allocation, so running out of memory returns -1 with the samples unchanged.
 */
#include "labelRegionsBySize.h"

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

namespace labelRegionsBySizeFile {

struct Run {
  std::int32_t first, last;  // columns, 0-based
  std::int16_t value;
  std::int32_t label;
};

std::int32_t rootOf(const std::vector<std::int32_t> &parent, std::int32_t label) {
  while (parent[label] != label) label = parent[label];
  return label;
}

}  // namespace labelRegionsBySizeFile

std::int32_t labelRegionsBySize(JImage16 &map, std::int32_t minPixels, std::int32_t maxRegions) {
  using namespace labelRegionsBySizeFile;
  if (!map.isUsable()) return -1;
  // The value 0 counts towards maxRegions, so a limit of 1 leaves no rank to give and the whole
  // map becomes 0.
  maxRegions = std::max(maxRegions, 1);
  const std::int32_t width = map.width, height = map.height;
  try {
    // Runs of equal samples, row after row, and the index of each row's
    // first run.
    std::vector<Run> runs;
    std::vector<std::int32_t> rowStart(static_cast<std::size_t>(height) + 1);
    for (std::int32_t y = 1; y <= height; ++y) {
      rowStart[y - 1] = static_cast<std::int32_t>(runs.size());
      const std::int16_t *row = map.row(y);
      for (std::int32_t x = 0; x < width;) {
        std::int32_t end = x;
        while (end + 1 < width && row[end + 1] == row[x]) ++end;
        runs.push_back({x, end, row[x], 0});
        x = end + 1;
      }
    }
    rowStart[height] = static_cast<std::int32_t>(runs.size());

    // Provisional labels; a join points the larger root at the smaller.
    std::vector<std::int32_t> parent;
    for (std::int32_t y = 0; y < height; ++y) {
      // This start only moves forward along the row above; the inner loop scans with its own index
      // because one run above can touch several runs here.
      std::int32_t above = y > 0 ? rowStart[y - 1] : 0;
      const std::int32_t aboveEnd = y > 0 ? rowStart[y] : 0;
      for (std::int32_t r = rowStart[y]; r < rowStart[y + 1]; ++r) {
        Run &run = runs[r];
        run.label = -1;
        while (above < aboveEnd && runs[above].last < run.first - 1) ++above;
        // The margin of one column joins diagonals: a run 3..5 meets runs above that end at 2 or
        // begin at 6.
        for (std::int32_t a = above; a < aboveEnd && runs[a].first <= run.last + 1; ++a) {
          if (runs[a].value != run.value) continue;
          const std::int32_t theirs = rootOf(parent, runs[a].label);
          if (run.label < 0) {
            run.label = theirs;
            continue;
          }
          const std::int32_t mine = rootOf(parent, run.label);
          const std::int32_t smaller = std::min(mine, theirs), larger = std::max(mine, theirs);
          parent[larger] = smaller;
          run.label = smaller;
        }
        if (run.label < 0) {
          run.label = static_cast<std::int32_t>(parent.size());
          parent.push_back(run.label);
        }
      }
    }

    // Flatten (parents are never above their children) and measure.
    const std::int32_t labels = static_cast<std::int32_t>(parent.size());
    // Ascending order makes one pass enough: parent[l] is l itself or a smaller label that already
    // points at its root.
    for (std::int32_t l = 0; l < labels; ++l) parent[l] = parent[parent[l]];
    std::vector<std::int64_t> area(static_cast<std::size_t>(labels), 0);
    for (Run &run : runs) {
      run.label = parent[run.label];
      area[run.label] += run.last - run.first + 1;
    }

    // Kept roots in ascending order, then by decreasing area with the
    // exchange order; ranks from maxRegions on are dropped.
    std::vector<std::pair<std::int32_t, std::int64_t>> kept;
    for (std::int32_t l = 0; l < labels; ++l)
      if (parent[l] == l && area[l] >= minPixels) kept.emplace_back(l, area[l]);
    // Equal areas can lose their scan order: with areas 5, 5, 9 the first and third swap, which
    // leaves the two fives reversed.
    for (std::size_t p = 0; p < kept.size(); ++p)
      for (std::size_t q = p + 1; q < kept.size(); ++q)
        if (kept[q].second > kept[p].second) std::swap(kept[p], kept[q]);
    std::vector<std::int32_t> rank(static_cast<std::size_t>(labels), 0);
    for (std::size_t i = 0; i < kept.size(); ++i) {
      const auto r = static_cast<std::int32_t>(i + 1);
      // With maxRegions 3 and five kept regions, ranks 1 and 2 stay and the other three become 0.
      rank[kept[i].first] = r < maxRegions ? r : 0;
    }

    for (std::int32_t y = 0; y < height; ++y) {
      std::int16_t *row = map.row(y + 1);
      for (std::int32_t r = rowStart[y]; r < rowStart[y + 1]; ++r)
        std::fill(row + runs[r].first, row + runs[r].last + 1, static_cast<std::int16_t>(rank[runs[r].label]));
    }
    // The value 0 is counted even when no sample holds it.
    const std::int32_t count = std::min<std::int64_t>(maxRegions, static_cast<std::int64_t>(kept.size()) + 1);
    map.maxValue = count - 1;
    map.levels = map.maxValue - map.minValue + 1;
    return count;
  } catch (const std::bad_alloc &) {
    return -1;
  }
}
