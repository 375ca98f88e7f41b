#include "TiffStripImage.h"

#include "TiffDirectory.h"

TiffStripImage::TiffStripImage(TiffDirectory *directory, TiffIO *io) : TiffImage(directory, io, false) {
  // The layout must be known from the start.
  directory->numberOfStrips();
  scanlineSize_ = directory->scanlineSize();
}

std::uint32_t TiffStripImage::updateSize() {
  scanlineSize_ = directory_->scanlineSize();
  return scanlineSize_;
}
