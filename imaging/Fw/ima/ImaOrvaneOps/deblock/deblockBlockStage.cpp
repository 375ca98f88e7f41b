/*
 * Evens out the steps between 8 x 8 blocks by shifting whole blocks toward a weighted mean of
 * their 3 x 3 neighbourhood. The luma run decides which blocks to shift and records them in flags;
 * a chroma run only follows those flags. Luma must therefore go first, on zeroed flags, because
 * entries are set here but not cleared.
 */
#include <cstddef>

#include "deblockStages.h"

namespace deblock_block_stage {

// Sum of the 64 samples divided by 64, rounded down.
std::int32_t blockMean(const DeblockPlane &plane, std::int32_t i, std::int32_t j) {
  std::int32_t sum = 0;
  for (std::int32_t y = 0; y < 8; ++y) {
    const std::uint8_t *row = plane.row(8 * j + y) + 8 * i;
    for (std::int32_t x = 0; x < 8; ++x) sum += row[x];
  }
  return sum / 64;
}

void shift(const DeblockPlane &plane, std::int32_t i, std::int32_t j, std::int32_t by) {
  for (std::int32_t y = 0; y < 8; ++y) {
    std::uint8_t *row = plane.row(8 * j + y) + 8 * i;
    for (std::int32_t x = 0; x < 8; ++x) {
      const std::int32_t s = row[x] + by;
      // Single samples can leave the byte range even when the mean does not: without the clamp,
      // 250 + 10 would wrap to 4.
      row[x] = static_cast<std::uint8_t>(s < 0 ? 0 : s > 255 ? 255 : s);
    }
  }
}

}  // namespace deblock_block_stage

bool deblockBlockStage(const DeblockPlane &plane, std::int32_t across, std::int32_t down, const DeblockContext &c,
                       bool luma, bool write, std::uint8_t *flags) {
  using deblock_block_stage::blockMean;
  // With fewer than three blocks either way, no block has all eight neighbours. That is success;
  // false is kept for memory running out.
  if (across < 3 || down < 3) return true;
  const std::size_t count = static_cast<std::size_t>(across) * static_cast<std::size_t>(down);
  // Every mean is taken before any block changes.
  const std::unique_ptr<std::int32_t[]> means = deblockAllocate<std::int32_t>(count);
  if (!means) return false;
  for (std::int32_t j = 0; j < down; ++j)
    for (std::int32_t i = 0; i < across; ++i) means[static_cast<std::size_t>(j) * across + i] = blockMean(plane, i, j);

  for (std::int32_t j = 1; j < down - 1; ++j) {
    for (std::int32_t i = 1; i < across - 1; ++i) {
      const std::size_t at = static_cast<std::size_t>(j) * across + i;
      const std::int32_t own = means[at];
      std::int32_t spread = 0;
      double smoothed = 0.0;
      for (std::int32_t dj = -1; dj <= 1; ++dj) {
        for (std::int32_t di = -1; di <= 1; ++di) {
          const std::int32_t mean = means[at + static_cast<std::ptrdiff_t>(dj) * across + di];
          spread += (mean - own) * (mean - own);
          smoothed += mean * c.blockKernel[dj + 1][di + 1];
        }
      }
      // If one neighbour's mean differs by 20 and the rest are equal, the spread is 400 and a
      // ninth of it about 44.4, below the default threshold of 64, so the block is shifted. A
      // difference of 30 gives about 100 and leaves it alone.
      if (luma) {
        // The variance of the nine means against the block's own, as the
        // threshold has always been compared.
        if (!(spread * 0.11111111 < c.blockMeanThresh)) continue;
        flags[at] = 1;
      } else if (flags[at] != 1 || !write) {
        continue;
      }
      // The cast drops the fraction: a smoothed mean of 103.8 against an own mean of 100 shifts
      // the block by 3.
      deblock_block_stage::shift(plane, i, j, static_cast<std::int32_t>(smoothed) - own);
    }
  }
  return true;
}
