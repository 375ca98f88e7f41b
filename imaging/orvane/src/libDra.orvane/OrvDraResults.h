// What a DRA analysis leaves: the fine and coarse histograms with their
// running sums, the ranges found, and the tone table. The arrays belong to
// the implementation that made them. A missing range reads -1 at both ends.
#pragma once

#include <cstddef>
#include <cstdint>

struct OrvDraResults {
  std::int32_t nSmallBins;
  std::int32_t *lumHist;
  std::int32_t *edgeHist;
  std::int32_t nLargeBins;
  std::int32_t nLumPixels;
  std::int32_t *lumLargeHist;
  std::int32_t *lumCumHist;
  std::int32_t nEdgePixels;
  std::int32_t *edgeLargeHist;
  std::int32_t *edgeCumHist;
  std::int32_t *workHist;
  std::int16_t lumMin;
  std::int16_t lumMax;
  std::int16_t edgeMin;
  std::int16_t edgeMax;
  std::int16_t effMin;
  std::int16_t effMax;
  std::int16_t *DraLut;
};

#if defined(__i386__)
static_assert(sizeof(OrvDraResults) == 60 && offsetof(OrvDraResults, lumMin) == 44 &&
                  offsetof(OrvDraResults, DraLut) == 56,
              "the native library's layout of the results");
#endif
