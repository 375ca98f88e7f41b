// For each pair of regions of a region plane the number of pixels of region
// q that touch region k (W[k][q]); row and column 0 stand for no region and
// the plane's edge. Neighbours are the four of a pixel, each distinct
// neighbouring region counted once per pixel; the diagonal is 0.
#pragma once

#include <cstdint>

#include "IemTPlane.h"

class sdRegionContactMatrix {
 public:
  // Regions 0 .. n; samples outside 0 .. n count as region 0.
  sdRegionContactMatrix(const IemTPlane<short> &regions, std::int32_t n);

  // 0 outside 0 .. n.
  float at(std::int32_t k, std::int32_t q) const;
  std::int32_t size() const { return size_; }

 private:
  std::int32_t size_;
  IemTPlane<float> w;
};
