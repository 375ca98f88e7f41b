// Two-pass connected-component labelling of a plane of values: neighbouring
// pixels of exactly equal value (a NaN matches nothing) form one region.
// Region numbers start at 1; record 0 stands for the outside of the area.
// With adjacency each record counts its contacts with the other regions and
// the outside, and with depth (only together with adjacency) each region
// gets its distance in contact steps from the outside.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "IemTPlane.h"
#include "iuPlaneLite.h"

template <class T>
class LabelPlane {
 public:
  struct Region {
    std::int32_t depth = -1;
    std::int32_t count = 0;
    // The bits of the source value of the region's first pixel in raster
    // order.
    std::uint32_t value = 0;
    // Neighbouring region number -> number of contacts.
    std::map<std::int32_t, std::int32_t> contacts;
    // Relative to the labelled area; empty until a pixel is added.
    std::int32_t firstCol = INT32_MAX;
    std::int32_t firstRow = INT32_MAX;
    std::int32_t lastCol = INT32_MIN;
    std::int32_t lastRow = INT32_MIN;
  };

  // `area` is null for the whole plane, else first column, first row, last
  // column, last row (cut to the plane). A connectivity other than 8 labels
  // with four neighbours.
  LabelPlane(const IemTPlane<T> &source, std::int32_t connectivity, const std::int32_t *area, bool depth,
             bool adjacency);
  LabelPlane(const LabelPlane &) = delete;
  LabelPlane &operator=(const LabelPlane &) = delete;
  virtual ~LabelPlane() = default;

  // The region numbers as floats, one per pixel of the area.
  IemTPlane<float> getLabels() const;

  const iuPlaneLite<std::uint32_t> &getLabelPlane() const { return labels; }
  const std::vector<Region> &getRegions() const { return regions; }
  std::int32_t getConnectivity() const { return connectivity; }
  bool hasDepth() const { return depth; }
  bool hasAdjacency() const { return adjacency; }

 private:
  void label(const IemTPlane<T> &source, std::int32_t firstCol, std::int32_t firstRow);
  void addContact(std::int32_t a, std::int32_t b, std::int32_t count);
  void assignDepths();

  iuPlaneLite<std::uint32_t> labels;
  std::int32_t connectivity;
  bool depth;
  bool adjacency;
  std::vector<Region> regions;
};

extern template class LabelPlane<float>;
