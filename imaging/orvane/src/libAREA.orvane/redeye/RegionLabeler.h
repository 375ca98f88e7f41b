// Regions of equal value of a 16-bit plane, with what the region splitter
// needs to know about them: size, box, the regions each one touches and how
// deep it sits inside others. Regions can be merged afterwards, so that a
// hole inside a blob becomes part of the blob.
#pragma once

#include <climits>
#include <cstdint>
#include <map>
#include <vector>

#include "IemTPlane.h"
#include "iuPlaneLite.h"

class RegionLabeler {
 public:
  // One region; its index is its region number.
  struct Region {
    // Steps from region 0 through the adjacency graph; -1 when not reached
    // or merged away.
    std::int32_t depth = -1;
    std::int32_t pixelCount = 0;
    std::int16_t value = 0;
    // The region this one was merged into; a chain ends at a region that
    // points to itself.
    std::int32_t representative = 0;
    // Adjacent regions with their number of adjacent pixel pairs.
    std::map<std::int32_t, std::int32_t> neighbours;
    std::int32_t minColumn = INT32_MAX, minRow = INT32_MAX;
    std::int32_t maxColumn = INT32_MIN, maxRow = INT32_MIN;
  };
  // Columns and rows, both ends included.
  struct Box {
    std::int32_t minColumn, minRow, maxColumn, maxRow;
  };

  RegionLabeler() : labels(0, 0) {}
  virtual ~RegionLabeler() = default;

  // Labels the plane with connectivity 4 or 8 (any other value counts as
  // 4); region 0 is the region of the first labelled pixel. With a box only
  // its pixels are labelled (the box clipped to the plane); the others read
  // as region 0. Throws std::bad_alloc when the tables can't be had.
  void label(const IemTPlane<short> &plane, std::int32_t connectivity, const Box *box, bool computeDepths,
             bool computeAdjacency);
  // A new plane of the region numbers (their low 16 bits), merged regions
  // resolved first.
  IemTPlane<short> labelPlane();
  // Merges the region into the one region enclosing it: the only neighbour
  // that lies less deep, with none as deep as it. Returns the region it was
  // merged into, or the region itself.
  std::int32_t mergeIntoEnclosing(std::int32_t region, bool defer);
  // Moves `from` into `into`; false, nothing changed, unless they are
  // distinct neighbours that both have pixels. A deferred merge leaves the
  // pixels' labels to the next labelPlane.
  bool merge(std::int32_t into, std::int32_t from, bool defer);

  std::vector<Region> regions;
  iuPlaneLite<std::uint32_t> labels;
  // Pixels whose labels name merged regions; empty when minColumn >
  // maxColumn.
  Box staleBox{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  bool computeDepths = false;
  bool labelsStale = false;
  std::int32_t connectivity = 4;

 private:
  void resolve();
  void addAdjacency(std::int32_t a, std::int32_t b, std::int32_t count);
  void walkDepths();
  std::int32_t endOfChain(std::int32_t region) const;
};
