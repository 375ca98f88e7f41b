/*
 * Labels connected areas of equal value in a plane and keeps a table of regions with their sizes,
 * boxes, neighbours and depths, which can then be merged. label builds everything in two passes,
 * with adjacency and depths on request. merge changes the region table at once but the label image
 * only through resolve, which may be deferred; until then representative links lead from an
 * absorbed region to the one that took it. Region 0 stands for the surroundings, and depth counts
 * the borders crossed from it.
 */
#include "RegionLabeler.h"

#include <algorithm>
#include <deque>
#include <set>

#include "EquivList.h"

namespace RegionLabelerFile {

// Widens a box to enclose another. Starting from the reversed box (INT32_MAX minima, INT32_MIN
// maxima), the result is simply the other box.
void grow(RegionLabeler::Box &box, std::int32_t minColumn, std::int32_t minRow, std::int32_t maxColumn,
          std::int32_t maxRow) {
  box.minColumn = std::min(box.minColumn, minColumn);
  box.minRow = std::min(box.minRow, minRow);
  box.maxColumn = std::max(box.maxColumn, maxColumn);
  box.maxRow = std::max(box.maxRow, maxRow);
}

}  // namespace RegionLabelerFile

void RegionLabeler::label(const IemTPlane<short> &plane, std::int32_t connectivity_, const Box *box,
                          bool computeDepths_, bool computeAdjacency) {
  plane.checkValid("RegionLabeler::label");
  const std::int32_t rows = plane.getRows(), cols = plane.getCols();
  // A value other than 8 is treated as 4.
  connectivity = connectivity_ == 8 ? 8 : 4;
  computeDepths = computeDepths_;
  labelsStale = false;
  // A reversed box is empty, so resolve has no pixels to rewrite until merge enlarges it.
  staleBox = Box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  regions.clear();
  labels = iuPlaneLite<std::uint32_t>(rows, cols);
  for (std::int32_t r = 0; r < rows; ++r) std::fill(labels[r], labels[r] + cols, 0u);
  // Inclusive limits, clipped to the plane below. Pixels outside keep label 0 and so read as
  // surroundings, though they are not counted in region 0.
  Box area{0, 0, cols - 1, rows - 1};
  if (box != nullptr)
    area = Box{std::max(box->minColumn, 0), std::max(box->minRow, 0), std::min(box->maxColumn, cols - 1),
               std::min(box->maxRow, rows - 1)};
  const bool eight = connectivity == 8;

  // First pass: provisional labels, joined where equal neighbours meet.
  EquivList equivalences;
  for (std::int32_t r = area.minRow; r <= area.maxRow; ++r) {
    const short *row = plane.getRow(r);
    // In the first row of the area there is no row above to join with, even if the plane has one:
    // its labels are not provisional labels.
    const short *up = r > area.minRow ? plane.getRow(r - 1) : nullptr;
    for (std::int32_t c = area.minColumn; c <= area.maxColumn; ++c) {
      const short v = row[c];
      std::int32_t own = -1;
      // Takes the label of an equal neighbour. With 3 on the left and 1 above, own becomes 3, then
      // merge(1, 3) joins the two classes and its result is the pixel's label.
      const auto offer = [&](std::uint32_t other) {
        const auto theirs = static_cast<std::int32_t>(other);
        // The older label first: equal classes keep it, so that the first
        // label keeps representing its class where it can.
        if (own < 0) own = theirs;
        else if (own != theirs) own = equivalences.merge(std::min(own, theirs), std::max(own, theirs));
      };
      if (c > area.minColumn && row[c - 1] == v) offer(labels[r][c - 1]);
      if (up != nullptr) {
        if (up[c] == v) offer(labels[r - 1][c]);
        if (eight && c > area.minColumn && up[c - 1] == v) offer(labels[r - 1][c - 1]);
        if (eight && c < area.maxColumn && up[c + 1] == v) offer(labels[r - 1][c + 1]);
      }
      labels[r][c] = static_cast<std::uint32_t>(own >= 0 ? own : equivalences.newLabel());
    }
  }

  // Second pass: class numbers, sizes, values and boxes.
  regions.assign(static_cast<std::size_t>(std::max(equivalences.classCount, 1)), Region{});
  // A region that represents itself is live; merge redirects this link when it absorbs one.
  for (std::size_t i = 0; i < regions.size(); ++i) regions[i].representative = static_cast<std::int32_t>(i);
  // Region 0 stands for the surroundings (its box is the plane, the frame
  // counts as touching it, depths start there): it is always the region of
  // the first labelled pixel, even where a larger class absorbed that
  // pixel's label and numbered it later.
  const std::int32_t first =
      area.minRow <= area.maxRow && area.minColumn <= area.maxColumn
          ? equivalences.getClass(static_cast<std::int32_t>(labels[area.minRow][area.minColumn]))
          : 0;
  for (std::int32_t r = area.minRow; r <= area.maxRow; ++r)
    for (std::int32_t c = area.minColumn; c <= area.maxColumn; ++c) {
      std::int32_t number = equivalences.getClass(static_cast<std::int32_t>(labels[r][c]));
      // Swaps two numbers rather than shifting them, so they stay distinct and in range: with
      // first = 2, class 2 becomes 0, class 0 becomes 2 and 1 stays.
      if (number == first) number = 0;
      else if (number == 0) number = first;
      labels[r][c] = static_cast<std::uint32_t>(number);
      Region &region = regions[static_cast<std::size_t>(number)];
      // One pixel is enough for the value, since only equal pixels were joined.
      if (region.pixelCount++ == 0) region.value = plane.getRow(r)[c];
      region.minColumn = std::min(region.minColumn, c);
      region.minRow = std::min(region.minRow, r);
      region.maxColumn = std::max(region.maxColumn, c);
      region.maxRow = std::max(region.maxRow, r);
    }

  if (computeAdjacency) {
    for (std::int32_t r = area.minRow; r <= area.maxRow; ++r)
      for (std::int32_t c = area.minColumn; c <= area.maxColumn; ++c) {
        const auto own = static_cast<std::int32_t>(labels[r][c]);
        const bool onEdge = r == area.minRow || r == area.maxRow || c == area.minColumn || c == area.maxColumn;
        // A pixel on the edge of the area adds one contact with the surroundings, and a corner
        // pixel also just one.
        if (onEdge && own != 0) addAdjacency(own, 0, 1);
        // The earlier neighbours only, so that each pair is met once.
        std::int32_t seen[4];
        std::int32_t count = 0;
        if (c > area.minColumn) seen[count++] = static_cast<std::int32_t>(labels[r][c - 1]);
        if (r > area.minRow) {
          seen[count++] = static_cast<std::int32_t>(labels[r - 1][c]);
          if (eight && c > area.minColumn) seen[count++] = static_cast<std::int32_t>(labels[r - 1][c - 1]);
          if (eight && c < area.maxColumn) seen[count++] = static_cast<std::int32_t>(labels[r - 1][c + 1]);
        }
        for (std::int32_t i = 0; i < count; ++i) {
          const std::int32_t other = seen[i];
          // Handles each distinct neighbour at its first place in the list, with its total. For
          // own = 1 and seen = 2, 5, 2, 2 this adds 3 contacts with region 2 and 1 with region 5.
          if (other == own || std::find(seen, seen + i, other) != seen + i) continue;
          addAdjacency(own, other, static_cast<std::int32_t>(std::count(seen + i, seen + count, other)));
        }
      }
  }
  // Region 0 gets the full plane as its box, replacing the extent measured from its pixels.
  Region &outside = regions.front();
  outside.minColumn = 0;
  outside.minRow = 0;
  outside.maxColumn = cols - 1;
  outside.maxRow = rows - 1;
  // The walk follows the neighbour tables, so it comes after adjacency; without computeAdjacency
  // it gets no further than region 0.
  if (computeDepths) walkDepths();
}

// Records the contact on both sides. merge relies on this symmetry when it moves a region's
// contacts to another.
void RegionLabeler::addAdjacency(std::int32_t a, std::int32_t b, std::int32_t count) {
  regions[static_cast<std::size_t>(a)].neighbours[b] += count;
  regions[static_cast<std::size_t>(b)].neighbours[a] += count;
}

// Breadth first from region 0, so the first visit gives the fewest borders to cross. A negative
// depth means not yet reached, which also keeps a region from being queued twice.
void RegionLabeler::walkDepths() {
  regions.front().depth = 0;
  std::deque<std::int32_t> queue{0};
  while (!queue.empty()) {
    const std::int32_t at = queue.front();
    queue.pop_front();
    const std::int32_t next = regions[static_cast<std::size_t>(at)].depth + 1;
    for (const auto &[neighbour, shared] : regions[static_cast<std::size_t>(at)].neighbours) {
      (void)shared;
      Region &region = regions[static_cast<std::size_t>(neighbour)];
      if (region.depth >= 0) continue;
      region.depth = next;
      queue.push_back(neighbour);
    }
  }
}

// Ends at a region that represents itself. There are no loops, because merge links only to a
// region that still has pixels, and such a region is its own representative.
std::int32_t RegionLabeler::endOfChain(std::int32_t region) const {
  while (regions[static_cast<std::size_t>(region)].representative != region)
    region = regions[static_cast<std::size_t>(region)].representative;
  return region;
}

// First shortens the chains, so that 5 to 3 to 1 becomes 5 to 1 and 3 to 1. A single lookup per
// pixel is then enough, and only the box touched by merges since the last call is rewritten.
void RegionLabeler::resolve() {
  for (std::size_t i = 0; i < regions.size(); ++i) {
    const std::int32_t end = endOfChain(static_cast<std::int32_t>(i));
    for (auto at = static_cast<std::int32_t>(i); at != end;) {
      const std::int32_t next = regions[static_cast<std::size_t>(at)].representative;
      regions[static_cast<std::size_t>(at)].representative = end;
      at = next;
    }
  }
  const std::int32_t rows = labels.rows(), cols = labels.cols();
  for (std::int32_t r = std::max(staleBox.minRow, 0); r <= std::min(staleBox.maxRow, rows - 1); ++r)
    for (std::int32_t c = std::max(staleBox.minColumn, 0); c <= std::min(staleBox.maxColumn, cols - 1); ++c)
      labels[r][c] = static_cast<std::uint32_t>(regions[labels[r][c]].representative);
  staleBox = Box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  labelsStale = false;
}

IemTPlane<short> RegionLabeler::labelPlane() {
  if (labelsStale) resolve();
  const std::int32_t rows = labels.rows(), cols = labels.cols();
  IemTPlane<short> plane(rows, cols);
  for (std::int32_t r = 0; r < rows; ++r) {
    short *out = plane.getRow(r);
    // Keeps the low 16 bits: label 40000 comes out as -25536, and a cast back to uint16 gives
    // 40000 again.
    for (std::int32_t c = 0; c < cols; ++c) out[c] = static_cast<short>(static_cast<std::uint16_t>(labels[r][c]));
  }
  return plane;
}

// Merges a region into its surrounding one if exactly one neighbour is shallower and none has the
// same depth. Returns the number the region's pixels now belong to, which is `region` itself when
// nothing was merged.
std::int32_t RegionLabeler::mergeIntoEnclosing(std::int32_t region, bool defer) {
  if (region < 0 || static_cast<std::size_t>(region) >= regions.size()) return region;
  const Region &own = regions[static_cast<std::size_t>(region)];
  std::int32_t shallower = -1, shallowerCount = 0;
  for (const auto &[neighbour, shared] : own.neighbours) {
    (void)shared;
    const std::int32_t depth = regions[static_cast<std::size_t>(neighbour)].depth;
    if (depth == own.depth) return region;
    if (depth < own.depth) ++shallowerCount, shallower = neighbour;
  }
  if (shallowerCount != 1) return region;
  const std::int32_t into = endOfChain(shallower);
  return merge(into, region, defer) ? into : region;
}

bool RegionLabeler::merge(std::int32_t into, std::int32_t from, bool defer) {
  const auto count = static_cast<std::int32_t>(regions.size());
  if (into == from || into < 0 || from < 0 || into >= count || from >= count) return false;
  Region &target = regions[static_cast<std::size_t>(into)];
  Region &source = regions[static_cast<std::size_t>(from)];
  // An absorbed region has 0 pixels and is refused on either side, as are two regions that do not
  // touch.
  if (target.neighbours.count(from) == 0 || target.pixelCount == 0 || source.pixelCount == 0) return false;

  if (computeDepths && target.depth != source.depth) {
    // The deeper side and all that lies deeper behind it come up one level.
    const std::int32_t deeper = target.depth > source.depth ? into : from;
    std::set<std::int32_t> lifted{deeper};
    std::deque<std::int32_t> queue{deeper};
    while (!queue.empty()) {
      const std::int32_t at = queue.front();
      queue.pop_front();
      const std::int32_t depth = regions[static_cast<std::size_t>(at)].depth;
      for (const auto &[neighbour, shared] : regions[static_cast<std::size_t>(at)].neighbours) {
        (void)shared;
        // The set ensures that a region reached by two paths is lifted once. Depths change only
        // after the walk, since the comparison here needs the old values. Joining depths 1 and 2
        // with a 3 behind them gives 1, 1 and 2.
        if (regions[static_cast<std::size_t>(neighbour)].depth > depth && lifted.insert(neighbour).second)
          queue.push_back(neighbour);
      }
    }
    for (const std::int32_t region : lifted) --regions[static_cast<std::size_t>(region)].depth;
  }

  Box targetBox{target.minColumn, target.minRow, target.maxColumn, target.maxRow};
  RegionLabelerFile::grow(targetBox, source.minColumn, source.minRow, source.maxColumn, source.maxRow);
  target.minColumn = targetBox.minColumn, target.minRow = targetBox.minRow;
  target.maxColumn = targetBox.maxColumn, target.maxRow = targetBox.maxRow;
  // Only the source's pixels change their label, so its box is all that becomes stale. This has to
  // precede the reset of that box below.
  RegionLabelerFile::grow(staleBox, source.minColumn, source.minRow, source.maxColumn, source.maxRow);
  target.pixelCount += source.pixelCount;
  source.pixelCount = 0;
  source.depth = -1;
  source.minColumn = source.minRow = INT32_MAX;
  source.maxColumn = source.maxRow = INT32_MIN;
  source.representative = target.representative;

  // Moves the source's contacts to the target: 4 shared with region 7 and 3 the target already had
  // make 7, on both sides. The border between the two merged regions vanishes. Only other tables
  // change in the loop, so the iteration stays valid.
  for (const auto &[neighbour, shared] : source.neighbours) {
    if (neighbour == into) continue;
    Region &other = regions[static_cast<std::size_t>(neighbour)];
    other.neighbours[into] += shared;
    target.neighbours[neighbour] += shared;
    other.neighbours.erase(from);
  }
  target.neighbours.erase(from);
  source.neighbours.clear();

  labelsStale = true;
  // Deferring lets a series of merges share one rewrite of the label image; labelPlane resolves by
  // itself if that is still due.
  if (!defer) resolve();
  return true;
}
