// Gives a JPEG decoding kernel the source's tiled image at a pixel size,
// so that rows the kernel passes over can still fill the tiles waiting for
// them.
#pragma once

#include <cstdint>

class Ima2DImage;

class ImaJpeg2DImageGetter {
 public:
  virtual ~ImaJpeg2DImageGetter() = default;
  // Null when the source has no image at that size.
  virtual Ima2DImage *get2DImage(std::int32_t width, std::int32_t height) = 0;
};
