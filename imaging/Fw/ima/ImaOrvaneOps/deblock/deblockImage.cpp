#include <cstddef>

#include "deblock.h"
#include "deblockStages.h"

namespace deblock_image {

// Which stages a chroma plane receives, by chroma mode; the luma plane
// always gets the block and low-detail stages, and the edge stage unless
// the mode writes it nowhere.
struct ChromaStages {
  bool block;
  bool lowDetail;
  bool edge;
};

constexpr ChromaStages kChromaStages[] = {
    {true, true, true}, {true, false, true}, {true, true, false}, {false, true, true}, {false, false, false}};

// Entry (u, v) of a map becomes entry (2u, 2v), the map keeping the reduced
// width as its stride. In row order every entry is read before anything is
// written over it.
void reduce(std::uint8_t *map, std::int32_t width, std::int32_t reducedWidth, std::int32_t reducedHeight) {
  for (std::int32_t v = 0; v < reducedHeight; ++v)
    for (std::int32_t u = 0; u < reducedWidth; ++u)
      map[static_cast<std::size_t>(v) * reducedWidth + u] = map[static_cast<std::size_t>(2 * v) * width + 2 * u];
}

}  // namespace deblock_image

std::int32_t deblockImage(DeblockContext *c) {
  using deblock_image::reduce;
  // An image that deblockReorg passed through.
  if (c->planes == nullptr) return 0;
  if (c->chromaMode > 4) return -1;
  const deblock_image::ChromaStages chroma = deblock_image::kChromaStages[c->chromaMode];
  const std::int32_t width = c->paddedWidth, height = c->paddedHeight;
  const std::size_t planeSize = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  const std::size_t blockCount = static_cast<std::size_t>(c->blocksAcross) * static_cast<std::size_t>(c->blocksDown);
  const std::unique_ptr<std::uint8_t[]> flags = deblockAllocate<std::uint8_t>(blockCount);
  const std::unique_ptr<std::uint8_t[]> lowDetail = deblockAllocate<std::uint8_t>(planeSize);
  // A pixel's direction also marks it for the edge stage; no map when no
  // plane is to be written by that stage.
  const bool edges = chroma.edge;
  std::unique_ptr<std::uint8_t[]> directions;
  if (edges) directions = deblockAllocate<std::uint8_t>(planeSize);
  if (!flags || !lowDetail || (edges && !directions)) return -1;

  const DeblockPlane luma{c->planes, width, height, width};
  if (!deblockBlockStage(luma, c->blocksAcross, c->blocksDown, *c, true, true, flags.get()) ||
      !deblockGradientStage(luma, *c, lowDetail.get(), directions.get()) ||
      !deblockLowDetailStage(luma, *c, lowDetail.get()) || (edges && !deblockEdgeStage(luma, *c, directions.get())))
    return -1;
  if (!chroma.block && !chroma.lowDetail && !chroma.edge) return 0;

  // The chroma planes reuse the luma decisions at half resolution.
  const std::int32_t halfWidth = width / 2, halfHeight = height / 2;
  const std::int32_t halfAcross = c->blocksAcross / 2, halfDown = c->blocksDown / 2;
  reduce(flags.get(), c->blocksAcross, halfAcross, halfDown);
  reduce(lowDetail.get(), width, halfWidth, halfHeight);
  if (edges) reduce(directions.get(), width, halfWidth, halfHeight);
  for (std::int32_t p = 1; p <= 2; ++p) {
    const DeblockPlane plane{c->planes + p * planeSize, halfWidth, halfHeight, width};
    if ((chroma.block && !deblockBlockStage(plane, halfAcross, halfDown, *c, false, true, flags.get())) ||
        (chroma.lowDetail && !deblockLowDetailStage(plane, *c, lowDetail.get())) ||
        (edges && !deblockEdgeStage(plane, *c, directions.get())))
      return -1;
  }
  return 0;
}
