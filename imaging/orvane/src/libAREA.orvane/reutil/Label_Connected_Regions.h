// Connected regions of a 16-bit label image: pixels of equal value that
// touch, diagonals included, form a region. The regions of at least a
// minimum size are numbered 1, 2, ... from the largest down; everything
// else becomes 0.
#pragma once

#include <cstdint>
#include <vector>

#include "JImage.h"

// Provisional labels of one scan, numbered from 1 (entry 0 unused): each
// points to a smaller or equal label of the same region and counts pixels.
struct RE_LabelSet {
  std::vector<std::int32_t> parent{0};
  std::vector<std::int32_t> count{0};

  std::int32_t size() const { return static_cast<std::int32_t>(parent.size()) - 1; }
  std::int32_t add() {
    parent.push_back(static_cast<std::int32_t>(parent.size()));
    count.push_back(0);
    return size();
  }
  std::int32_t root(std::int32_t label) const {
    while (parent[label] != label) label = parent[label];
    return label;
  }
};

// Both labels' chains end at the smallest label found on them.
void Merge_Labels(RE_LabelSet &labels, std::int32_t a, std::int32_t b);
// Every label that is not a root hands its count to its root and points
// straight to it.
void Resolve_Labels(RE_LabelSet &labels);
// The final label of every provisional one (after Resolve_Labels): the
// roots of at least minSize pixels by decreasing count, 1 for the largest,
// as far as the limit; 0 for all others.
std::vector<std::int32_t> Select_Labels(const RE_LabelSet &labels, std::int32_t minSize, std::int32_t limit);
// Each pixel of the first plane becomes the final label of its provisional
// one.
void Relabel_Image(JImage16 &image, const std::vector<std::int32_t> &provisional,
                   const std::vector<std::int32_t> &finalLabels);

// Labels the first plane in place and returns the number of provisional
// labels plus one; the image's maximum becomes the smaller of the limit and
// that number. When a provisional label would reach provisionalLimit the
// scan stops, the image is left as it was and provisionalLimit is
// returned. -1, the image unchanged, when it is unusable or the working
// tables can't be had.
std::int32_t Label_Connected_Regions(JImage16 &image, std::int32_t minSize, std::int32_t limit,
                                     std::int32_t provisionalLimit);
