// The frame as the sampling step reads it and the records it fills: the
// grid of 24 by 36 cells, the channel correction and the per-channel
// statistics of the analysis planes.
#pragma once

#include <cstdint>

#include "SbaLayout.h"

// layout 0: three planes; 1: one plane of interleaved R, G, B triples.
struct SbaImage {
  std::int32_t layout;
  const std::uint16_t *plane0;
  const std::uint16_t *plane1;
  const std::uint16_t *plane2;
};
SBA_GUEST_LAYOUT(SbaImage, 16);

struct SbaSampleGrid {
  std::int32_t rows;
  std::int32_t columns;
  std::int32_t columnMargin;
  std::int32_t rowMargin;
  std::int32_t rowStep;
  std::int32_t columnStep;
  std::int32_t gridRows;
  std::int32_t gridColumns;
  std::int32_t cellArea;
  std::int32_t sampleCount;
  std::int32_t cellMode;
};
static_assert(sizeof(SbaSampleGrid) == 44, "SbaSampleGrid layout");

// Only the correction target and the tables are read.
struct SbaAdjust {
  std::uint32_t unused0;
  const std::int16_t *target;
  std::uint32_t unused2;
  const std::int16_t *tables;
};
SBA_GUEST_LAYOUT(SbaAdjust, 16);

struct SbaChannelStats {
  std::int16_t minimum[8];
  std::int16_t maximum[8];
  std::int16_t mean[8];
  float sumOfSquares[8];
  float variance[8];
};
static_assert(sizeof(SbaChannelStats) == 112, "SbaChannelStats layout");

constexpr std::int32_t kSbaCentredMargin = 99999;
constexpr std::int32_t kSbaSamples = 864;
