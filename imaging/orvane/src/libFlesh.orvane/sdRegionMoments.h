// The second moments of every region of a region plane, shared by the
// ellipticity and aspect evidence: pixel count, centroid (rounded to single
// precision) and the mean squared row, column and cross deviations from it.
// Sums run over the pixels in raster order, one pass for the centroids and
// one for the moments.
#pragma once

#include <cstdint>
#include <vector>

#include "IemTPlane.h"

class sdRegionMoments {
 public:
  struct Moments {
    std::int32_t count = 0;
    float meanRow = 0.0f;
    float meanCol = 0.0f;
    double srr = 0.0;
    double scc = 0.0;
    double src = 0.0;
  };

  // Regions 0 .. n; samples outside 1 .. n are left out.
  sdRegionMoments(const IemTPlane<short> &regions, std::int32_t n);

  const Moments &of(std::int32_t r) const { return moments[static_cast<std::size_t>(r)]; }

 private:
  std::vector<Moments> moments;
};
