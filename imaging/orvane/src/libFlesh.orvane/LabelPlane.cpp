/*
 * Labels the regions of equal value in a rectangle of a plane and gathers a record for each. The
 * constructor cuts the rectangle to the plane, sizes the label plane to it and runs label, which
 * hands out provisional labels in a first pass and replaces them with final region numbers in a
 * second. The second pass also fills the records and, through addContact, the contact counts.
 * assignDepths walks those contacts, so it comes last and needs adjacency.
 */
#include "LabelPlane.h"

#include <algorithm>
#include <cstring>

#include "EquivList.h"

namespace label_plane {

// Marks a pixel of the first pass that has no label yet; labels handed out
// by the equivalence list never reach it.
constexpr std::uint32_t kUnlabelled = 0xFFFFFFFFu;

// Columns come first here, while the label plane is built with rows (height) first.
struct Area {
  std::int32_t firstCol, firstRow, width, height;
};

// On a plane of 10 x 10, the area {-2, 0, 20, 3} becomes columns 0 to 9 and rows 0 to 3, so width
// 10 and height 4. An area wholly outside the plane, or with its ends reversed, gets a width or
// height of 0 and the loops over it do nothing.
Area clippedArea(std::int32_t rows, std::int32_t cols, const std::int32_t *area) {
  if (area == nullptr) return {0, 0, cols, rows};
  const std::int32_t firstCol = std::max(area[0], 0);
  const std::int32_t firstRow = std::max(area[1], 0);
  const std::int32_t lastCol = std::min(area[2], cols - 1);
  const std::int32_t lastRow = std::min(area[3], rows - 1);
  return {firstCol, firstRow, std::max(lastCol - firstCol + 1, 0), std::max(lastRow - firstRow + 1, 0)};
}

// Copies at most four bytes and leaves the rest 0, so a type narrower than 32 bits fits too. For a
// float this is its bit pattern, not its rounded value.
template <class T>
std::uint32_t bitsOf(T value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, std::min(sizeof bits, sizeof value));
  return bits;
}

}  // namespace label_plane

// The area is clipped again in the body because labels has to be sized in the initializer list.
// Depth is dropped without adjacency, since there would be no contacts to walk.
template <class T>
LabelPlane<T>::LabelPlane(const IemTPlane<T> &source, std::int32_t connectivity_, const std::int32_t *area,
                          bool depth_, bool adjacency_)
    : labels(label_plane::clippedArea(source.getRows(), source.getCols(), area).height,
             label_plane::clippedArea(source.getRows(), source.getCols(), area).width),
      connectivity(connectivity_ == 8 ? 8 : 4),
      depth(depth_ && adjacency_),
      adjacency(adjacency_) {
  const label_plane::Area a = label_plane::clippedArea(source.getRows(), source.getCols(), area);
  label(source, a.firstCol, a.firstRow);
}

template <class T>
void LabelPlane<T>::label(const IemTPlane<T> &source, std::int32_t firstCol, std::int32_t firstRow) {
  const std::int32_t height = labels.rows();
  const std::int32_t width = labels.cols();
  EquivList list;
  list.newLabel();  // label 0 stays the outside's

  // First pass: provisional labels, equal neighbours joined in the list.
  for (std::int32_t i = 0; i < height; ++i) {
    const T *row = source.getRow(firstRow + i) + firstCol;
    const T *above = i > 0 ? source.getRow(firstRow + i - 1) + firstCol : nullptr;
    std::uint32_t *out = labels[i];
    const std::uint32_t *outAbove = i > 0 ? labels[i - 1] : nullptr;
    for (std::int32_t j = 0; j < width; ++j) {
      const T v = row[j];
      std::uint32_t here = label_plane::kUnlabelled;
      // The first matching neighbour gives its label; a later one with a different label shows
      // that two provisional regions are one, and the merged label carries on.
      const auto join = [&](std::uint32_t neighbour) {
        if (here == label_plane::kUnlabelled)
          here = neighbour;
        else if (here != neighbour)
          here = static_cast<std::uint32_t>(
              list.merge(static_cast<std::int32_t>(here), static_cast<std::int32_t>(neighbour)));
      };
      // Just the neighbours already visited are tested (left and the row above); those to the
      // right and below test this pixel on their own turn. The left one needs no join, as nothing
      // has been assigned yet.
      if (j > 0 && row[j - 1] == v) here = out[j - 1];
      if (i > 0 && above[j] == v) join(outAbove[j]);
      if (connectivity == 8 && i > 0) {
        if (j > 0 && above[j - 1] == v) join(outAbove[j - 1]);
        if (j < width - 1 && above[j + 1] == v) join(outAbove[j + 1]);
      }
      if (here == label_plane::kUnlabelled) here = static_cast<std::uint32_t>(list.newLabel());
      out[j] = here;
    }
  }

  // Second pass: class numbers, counts, first values, boxes and contacts.
  list.renumber();
  // Record 0 must exist even for an empty area, because the outside's box is written after the
  // loops.
  regions.assign(static_cast<std::size_t>(list.classCount), Region());
  for (std::int32_t i = 0; i < height; ++i) {
    const T *row = source.getRow(firstRow + i) + firstCol;
    std::uint32_t *out = labels[i];
    const std::uint32_t *outAbove = i > 0 ? labels[i - 1] : nullptr;
    for (std::int32_t j = 0; j < width; ++j) {
      const std::int32_t q = list.getClass(static_cast<std::int32_t>(out[j]));
      // The final number overwrites the provisional one in place. The left pixel and the row above
      // have been converted by then, so the contact code below compares final numbers with each
      // other.
      out[j] = static_cast<std::uint32_t>(q);
      Region &region = regions[static_cast<std::size_t>(q)];
      if (region.count++ == 0) region.value = label_plane::bitsOf(row[j]);
      region.firstCol = std::min(region.firstCol, j);
      region.firstRow = std::min(region.firstRow, i);
      region.lastCol = std::max(region.lastCol, j);
      region.lastRow = std::max(region.lastRow, i);
      if (!adjacency) continue;
      // A pixel on the edge counts one contact with the outside, also in a corner where two of its
      // sides face out.
      if (i == 0 || j == 0 || i == height - 1 || j == width - 1) addContact(q, 0, 1);
      std::int32_t neighbours[4];
      std::int32_t n = 0;
      if (j > 0) neighbours[n++] = static_cast<std::int32_t>(out[j - 1]);
      if (i > 0) neighbours[n++] = static_cast<std::int32_t>(outAbove[j]);
      if (connectivity == 8 && i > 0) {
        if (j > 0) neighbours[n++] = static_cast<std::int32_t>(outAbove[j - 1]);
        if (j < width - 1) neighbours[n++] = static_cast<std::int32_t>(outAbove[j + 1]);
      }
      // Each distinct other region is handled once, at its first position, with the number of
      // times it occurs. For q = 1 and neighbours {2, 3, 2, 3}, k = 0 adds two contacts with 2, k
      // = 1 adds two with 3, and the rest are skipped.
      for (std::int32_t k = 0; k < n; ++k) {
        const std::int32_t other = neighbours[k];
        if (other == q || std::find(neighbours, neighbours + k, other) != neighbours + k) continue;
        addContact(q, other, static_cast<std::int32_t>(std::count(neighbours + k, neighbours + n, other)));
      }
    }
  }
  // No pixel belongs to the outside, so its box is set by hand to the whole area and its count
  // stays 0.
  Region &outside = regions[0];
  outside.firstCol = 0;
  outside.firstRow = 0;
  outside.lastCol = width - 1;
  outside.lastRow = height - 1;
  if (depth) assignDepths();
}

// Both records are updated to keep the contacts symmetric; a missing map entry starts at 0.
template <class T>
void LabelPlane<T>::addContact(std::int32_t a, std::int32_t b, std::int32_t count) {
  regions[static_cast<std::size_t>(a)].contacts[b] += count;
  regions[static_cast<std::size_t>(b)].contacts[a] += count;
}

// Breadth-first search from the outside, one layer per depth. A depth of -1 means not reached yet,
// so a region enters a single layer and gets its shortest distance: regions touching the edge get
// 1, and a region enclosed by one of them gets 2.
template <class T>
void LabelPlane<T>::assignDepths() {
  regions[0].depth = 0;
  std::vector<std::int32_t> layer{0};
  for (std::int32_t d = 0; !layer.empty(); ++d) {
    std::vector<std::int32_t> next;
    for (const std::int32_t r : layer)
      for (const auto &contact : regions[static_cast<std::size_t>(r)].contacts) {
        Region &other = regions[static_cast<std::size_t>(contact.first)];
        if (other.depth != -1) continue;
        other.depth = d + 1;
        next.push_back(contact.first);
      }
    layer.swap(next);
  }
}

// A float holds whole numbers exactly up to 16,777,216; above that, neighbouring region numbers
// can turn into the same value. getLabelPlane gives the exact integers.
template <class T>
IemTPlane<float> LabelPlane<T>::getLabels() const {
  IemTPlane<float> out(labels.rows(), labels.cols());
  for (std::int32_t i = 0; i < labels.rows(); ++i) {
    float *row = out.getRow(i);
    const std::uint32_t *in = labels[i];
    for (std::int32_t j = 0; j < labels.cols(); ++j) row[j] = static_cast<float>(in[j]);
  }
  return out;
}

// The members are defined in this source file, so another pixel type needs its own instantiation
// here.
template class LabelPlane<float>;
