// The stages deblockImage runs on each plane. Maps are indexed by column
// and row with the plane's width as their stride.
#pragma once

#include <cstddef>
#include <cstdint>

#include "DeblockContext.h"
#include "deblockPlane.h"

// Directions of the edge stage; 0 leaves a pixel alone.
enum DeblockDirection : std::uint8_t {
  kDeblockNoDirection = 0,
  kDeblockVertical = 1,
  kDeblockHorizontal = 2,
  kDeblockDiagonal = 3,
  kDeblockAntiDiagonal = 4,
};

// Block stage over blocksAcross x blocksDown blocks of 8 x 8. On luma it
// decides (flags, one per block, set where a block was shifted); on chroma
// it follows the flags and shifts only when `write` is set. False when
// memory runs out.
bool deblockBlockStage(const DeblockPlane &plane, std::int32_t blocksAcross, std::int32_t blocksDown,
                       const DeblockContext &c, bool luma, bool write, std::uint8_t *flags);

// Gradient stage on the luma plane: the low-detail map (1 where the
// gauss9-smoothed gradient magnitude is at most lowDetailThresh) and, when
// `directions` is given, the edge-stage direction of every pixel near
// enough to low-detail pixels (at least 2 in the 18 x 18 window around it).
// False when memory runs out.
bool deblockGradientStage(const DeblockPlane &plane, const DeblockContext &c, std::uint8_t *lowDetail,
                          std::uint8_t *directions);

// Low-detail stage: pixels whose map entry is 1 take the gauss11 average.
bool deblockLowDetailStage(const DeblockPlane &plane, const DeblockContext &c, const std::uint8_t *lowDetail);

// Edge stage: pixels with a direction take the average along it.
bool deblockEdgeStage(const DeblockPlane &plane, const DeblockContext &c, const std::uint8_t *directions);
