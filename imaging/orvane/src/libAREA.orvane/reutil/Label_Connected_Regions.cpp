#include "Label_Connected_Regions.h"

#include <algorithm>
#include <limits>
#include <new>

namespace Label_Connected_Regions_file {

// The first pass: a provisional label for every pixel; false when the
// provisional limit is reached.
bool scan(const JImage16 &image, std::int32_t provisionalLimit, RE_LabelSet &labels,
          std::vector<std::int32_t> &provisional) {
  const std::int32_t w = image.width, h = image.height;
  const std::int16_t *values = image.plane(1);
  for (std::int32_t y = 0; y < h; ++y) {
    for (std::int32_t x = 0; x < w; ++x) {
      const std::int32_t at = y * w + x;
      const std::int16_t v = values[at];
      const bool left = x > 0 && values[at - 1] == v;
      const bool upLeft = y > 0 && x > 0 && values[at - w - 1] == v;
      const bool up = y > 0 && values[at - w] == v;
      const bool upRight = y > 0 && x + 1 < w && values[at - w + 1] == v;
      std::int32_t label;
      if (upLeft)
        label = provisional[at - w - 1];
      else if (up)
        label = provisional[at - w];
      else if (upRight)
        label = provisional[at - w + 1];
      else if (left)
        label = provisional[at - 1];
      else {
        if (labels.size() + 1 >= provisionalLimit) return false;
        label = labels.add();
      }
      // The upper-right neighbour is the only one that can bring a region
      // not yet met on this side of the pixel.
      if (upRight) {
        if (upLeft) Merge_Labels(labels, provisional[at - w + 1], provisional[at - w - 1]);
        if (left) Merge_Labels(labels, provisional[at - w + 1], provisional[at - 1]);
      }
      provisional[at] = label;
      ++labels.count[label];
    }
  }
  return true;
}

}  // namespace Label_Connected_Regions_file

void Merge_Labels(RE_LabelSet &labels, std::int32_t a, std::int32_t b) {
  const std::int32_t target = std::min(labels.root(a), labels.root(b));
  for (std::int32_t chain : {a, b}) {
    while (labels.parent[chain] != chain) {
      const std::int32_t next = labels.parent[chain];
      labels.parent[chain] = target;
      chain = next;
    }
    labels.parent[chain] = target;
  }
}

void Resolve_Labels(RE_LabelSet &labels) {
  for (std::int32_t i = 1; i <= labels.size(); ++i) {
    const std::int32_t r = labels.root(i);
    if (r == i) continue;
    labels.count[r] += labels.count[i];
    labels.count[i] = 0;
    labels.parent[i] = r;
  }
}

std::vector<std::int32_t> Select_Labels(const RE_LabelSet &labels, std::int32_t minSize, std::int32_t limit) {
  std::vector<std::int32_t> roots;
  for (std::int32_t i = 1; i <= labels.size(); ++i)
    if (labels.parent[i] == i && labels.count[i] >= minSize) roots.push_back(i);
  // An exchange sort, not a stable one: the order it leaves among equal
  // counts decides which of them fall past the limit.
  for (std::size_t i = 0; i < roots.size(); ++i)
    for (std::size_t j = i + 1; j < roots.size(); ++j)
      if (labels.count[roots[j]] > labels.count[roots[i]]) std::swap(roots[i], roots[j]);
  std::vector<std::int32_t> finalLabels(labels.parent.size(), 0);
  // Every selected root up to the limit keeps a number, the smallest one
  // included: the red-eye split labels the background with the skin and
  // takes the largest component for the background, so a smallest
  // component numbered 0 would be a skin region merged into it (a lone
  // face on its background would leave the split with nothing).
  const std::size_t kept = std::min<std::size_t>(roots.size(), static_cast<std::size_t>(std::max(limit, 0)));
  for (std::size_t p = 0; p < kept; ++p) finalLabels[roots[p]] = static_cast<std::int32_t>(p + 1);
  for (std::int32_t i = 1; i <= labels.size(); ++i) finalLabels[i] = finalLabels[labels.root(i)];
  return finalLabels;
}

void Relabel_Image(JImage16 &image, const std::vector<std::int32_t> &provisional,
                   const std::vector<std::int32_t> &finalLabels) {
  std::int16_t *values = image.plane(1);
  for (std::size_t i = 0; i < provisional.size(); ++i)
    values[i] = static_cast<std::int16_t>(finalLabels[provisional[i]]);
}

std::int32_t Label_Connected_Regions(JImage16 &image, std::int32_t minSize, std::int32_t limit,
                                     std::int32_t provisionalLimit) {
  if (!image.isUsable()) return -1;
  // A final label must fit the 16-bit samples it is written into.
  limit = std::min<std::int32_t>(limit, std::numeric_limits<std::int16_t>::max());
  try {
    RE_LabelSet labels;
    std::vector<std::int32_t> provisional(static_cast<std::size_t>(image.planeSamples));
    if (!Label_Connected_Regions_file::scan(image, provisionalLimit, labels, provisional)) return provisionalLimit;
    Resolve_Labels(labels);
    const std::vector<std::int32_t> finalLabels = Select_Labels(labels, minSize, limit);
    Relabel_Image(image, provisional, finalLabels);
    image.maxValue = std::min(limit, labels.size());
    image.levels = image.maxValue - image.minValue + 1;
    return labels.size() + 1;
  } catch (const std::bad_alloc &) {
    return -1;
  }
}
