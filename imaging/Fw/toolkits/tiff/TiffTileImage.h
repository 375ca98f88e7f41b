// An image stored in rectangular tiles.
#pragma once

#include "TiffImage.h"

class TiffTileImage : public TiffImage {
 public:
  TiffTileImage(TiffDirectory *directory, TiffIO *io) : TiffImage(directory, io, true) {}
  std::uint32_t updateSize() override;
  std::uint32_t cachedSize() const override { return tileSize_; }

 private:
  // Stays 0 until the first updateSize(), unlike the strip image, whose constructor already
  // computes its size.
  std::uint32_t tileSize_ = 0;
};
