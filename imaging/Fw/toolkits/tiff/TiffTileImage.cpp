/*
 * Recomputes the tile size and keeps it for cachedSize() to return.
 */
#include "TiffTileImage.h"

std::uint32_t TiffTileImage::updateSize() {
  tileSize_ = tileSize();
  return tileSize_;
}
