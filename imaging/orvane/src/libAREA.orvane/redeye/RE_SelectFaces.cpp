/*
 * Rates each region of the list as a face from the kept label maps. Find_All_Faces picks the map a
 * region belongs to, has one of the two box finders locate its label there, widens the box by a
 * margin, cuts a mask out of the map and lets the face measure itself on it. The box finders share
 * the search for top and bottom and differ in how they find left and right. The maps, regionCount,
 * the merge roots and, with two maps, each face's map and label must be set by Segment_Skin first.
 */
#include <algorithm>
#include <iomanip>
#include <memory>
#include <utility>
#include <vector>

#include "RE_Lanes.h"
#include "RE_Parameters.h"
#include "RE_Select.h"

namespace RE_SelectFaces_file {

// Top and bottom: the first rows from each end, every S-th, that hold the
// value. False when no row does.
bool rowBounds(const JImage8 &map, std::uint8_t value, std::int32_t S, Face &face) {
  // The two scans start from opposite ends, so with S = 2 and 10 rows they try rows 1, 3, 5, 7, 9
  // and 10, 8, 6, 4, 2. A block on rows 3 and 4 gives top 3 and bottom 4. If no row holds the
  // value, the face keeps its old sides.
  bool found = false;
  for (std::int32_t y = 1; y <= map.height; y += S)
    if (map.rowHas(value, 1, y, 1)) {
      face.top = static_cast<std::int16_t>(y);
      found = true;
      break;
    }
  for (std::int32_t y = map.height; y >= 1; y -= S)
    if (map.rowHas(value, 1, y, 1)) {
      face.bottom = static_cast<std::int16_t>(y);
      break;
    }
  return found;
}

}  // namespace RE_SelectFaces_file

void RE_Select::Region_Bounds(const JImage8 &map, std::uint8_t value, Face &face) const {
  // The kept maps are built of S x S blocks, so every S-th row and column
  // finds the same box as a full scan.
  const std::int32_t S = std::max<std::int32_t>(sampleFactor, 1);
  RE_SelectFaces_file::rowBounds(map, value, S, face);
  for (std::int32_t x = 1; x <= map.width; x += S)
    if (map.columnHas(value, S, x, 1)) {
      face.left = static_cast<std::int16_t>(x);
      break;
    }
  for (std::int32_t x = map.width; x >= 1; x -= S)
    if (map.columnHas(value, S, x, 1)) {
      face.right = static_cast<std::int16_t>(x);
      break;
    }
}

void RE_Select::Region_Bounds_Fast(const JImage8 &map, std::uint8_t value, Face &face) const {
  using namespace re_lanes;
  const std::int32_t S = std::max<std::int32_t>(sampleFactor, 1);
  // Without a row that holds the value, top and bottom would be stale and could not bound the loop
  // below.
  if (!RE_SelectFaces_file::rowBounds(map, value, S, face)) return;
  // One flag byte per column: 0xFF once any row from top to bottom holds
  // the value there.
  std::vector<std::uint8_t> seen(static_cast<std::size_t>(map.width), 0);
  const Bytes wanted = splatByte(value);
  for (std::int32_t y = face.top; y <= face.bottom; ++y) {
    const std::uint8_t *line = map.row(y);
    std::int32_t x = 0;
    // Whole groups of eight stay inside the row and the loop after them takes the rest: of 20
    // columns, 16 go in two groups and 4 singly.
    for (; x + 8 <= map.width; x += 8) {
      const Bytes flags = bitOr(loadBytes(seen.data() + x), compareEqual(loadBytes(line + x), wanted));
      std::copy(flags.lane.begin(), flags.lane.end(), seen.begin() + x);
    }
    for (; x < map.width; ++x)
      if (line[x] == value) seen[static_cast<std::size_t>(x)] = 0xFF;
  }
  // Indices here count from 0 and columns from 1. With flags at indices 2 to 5 of 10, left is 2 +
  // 1 = 3. The reverse search stops 4 steps from the end, so right is 10 - 4 = 6, with no further
  // 1 to add.
  const auto first = std::find(seen.begin(), seen.end(), 0xFF);
  if (first == seen.end()) return;
  face.left = static_cast<std::int16_t>(first - seen.begin() + 1);
  face.right = static_cast<std::int16_t>(seen.rend() - std::find(seen.rbegin(), seen.rend(), 0xFF));
}

std::int32_t RE_Select::Find_All_Faces(RE_SkinRegion *regions, std::ostream *log) {
  if (log != nullptr) *log << "\n\n\n Find_All_Faces()";
  if (parameters == nullptr || regions == nullptr) return -1;
  const RE_Parameters &p = *parameters;
  const bool both = p.UseBothMaps != 0;
  const std::int32_t N = regionCount;
  faceCount = 0;
  for (std::int32_t i = 1; i <= N; ++i) {
    RE_SkinRegion &region = regions[i];
    Face &face = region.face;
    const bool fromMap2 = both && face.map == 2;
    const JImage8 *map = fromMap2 ? skinMap2 : skinMap1;
    if (map == nullptr) return -1;
    // Segment_Skin does not merge map 1 on the alternative path, so its merge roots say nothing
    // and each of its regions is measured.
    const bool altMap1 = p.UseAltSegmentation != 0 && !fromMap2;
    // Once two lists are joined, a region's place no longer equals its label. A region at place 3
    // that was number 1 of map 2 is looked up as value 1 in skinMap2.
    const std::int32_t self = both ? face.label : i;
    // A region is measured once, as the survivor of its merge; one that no
    // merge has touched is its own root.
    if (!altMap1 && region.mergeRoot != self && region.mergeRoot != 0) continue;
    const auto value = static_cast<std::uint8_t>(self);
    if (p.UseMMX != 0 && map->width > 16)
      Region_Bounds_Fast(*map, value, face);
    else
      Region_Bounds(*map, value, face);
    const std::int32_t m = altMap1 ? p.AltSegBoundary : p.Boundary;
    // The margin is cut off at the map's border: left 3 with a margin of 5 becomes 1, not -2, so
    // the box passed to the cut stays inside the map.
    face.left = static_cast<std::int16_t>(std::max(face.left - m, 1));
    face.right = static_cast<std::int16_t>(std::min<std::int32_t>(face.right + m, map->width));
    face.top = static_cast<std::int16_t>(std::max(face.top - m, 1));
    face.bottom = static_cast<std::int16_t>(std::min<std::int32_t>(face.bottom + m, map->height));
    std::unique_ptr<JImage8> mask(
        map->cut<std::uint8_t>(face.left, face.top, face.right - face.left + 1, face.bottom - face.top + 1));
    if (mask == nullptr) return -1;
    if (p.UseMMX != 0)
      mask->binariseFast(value);
    else
      mask->binarise(value);
    mask->maxValue = 255;
    face.Measure(*mask, map->width, map->height);
    // Ranks are handed out here in list order, starting at 1, and only to regions that pass both
    // tests.
    if (face.discriminant >= p.MinFaceDiscriminant && face.score != 0.0) {
      ++faceCount;
      face.rank = faceCount;
    }
  }
  for (std::int32_t i = 1; i < N; ++i)
    for (std::int32_t j = i + 1; j <= N; ++j) {
      Face &a = regions[i].face, &b = regions[j].face;
      if (a.rank != 0 && b.rank != 0 && b.score > a.score && b.rank > a.rank) std::swap(a.rank, b.rank);
    }
  if (log != nullptr)
    for (std::int32_t j = 1; j <= N; ++j) *log << "\n\n" << std::setw(4) << j << "\n" << regions[j].face;
  return 0;
}
