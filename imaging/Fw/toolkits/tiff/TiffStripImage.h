// An image stored in strips of whole rows.
#pragma once

#include "TiffImage.h"

class TiffStripImage : public TiffImage {
 public:
  TiffStripImage(TiffDirectory *directory, TiffIO *io);
  std::uint32_t updateSize() override;
  std::uint32_t cachedSize() const override { return scanlineSize_; }

 private:
  std::uint32_t scanlineSize_ = 0;
};
