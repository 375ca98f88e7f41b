/*
 * Draws a cross into an image as two overlapping bars, passing each pixel through one helper that
 * drops positions outside the image and either stores a colour or inverts the sample.
 */
#include "JImage.h"

namespace JImageDrawCrosshairFile {

template <class S>
void touch(JImage<S> &image, std::int32_t x, std::int32_t y, bool invert, const std::int16_t (&colour)[3]) {
  if (!image.isInside(x, y)) return;
  const std::int32_t planes = image.planes < 3 ? image.planes : 3;
  // At most three planes are visited, so the index into the three colours stays in range; a
  // one-plane image takes R alone.
  for (std::int32_t p = 1; p <= planes; ++p) {
    S &sample = image.at(x, y, p);
    sample = invert ? static_cast<S>(~sample) : static_cast<S>(colour[p - 1]);
  }
}

}  // namespace JImageDrawCrosshairFile

template <class Sample>
void JImage<Sample>::Draw_Crosshair(std::int32_t x, std::int32_t y, std::int16_t L, std::int16_t t, std::int16_t R,
                                    std::int16_t G, std::int16_t B) {
  if (samples == nullptr) return;
  // Inverting with the same arguments a second time restores the picture.
  const bool invert = R == -1 || G == -1 || B == -1;
  const std::int16_t colour[3] = {R, G, B};
  // The bar covers 2h + 1 lines, so an even t comes out one wider: t = 4 gives h = 2 and five
  // lines.
  const std::int32_t h = t <= 1 ? 0 : t / 2;
  // Each bar is 2L long and ends one short on the far side: x = 10, L = 3 covers columns 7 to 12.
  for (std::int32_t row = y - h; row <= y + h; ++row)
    for (std::int32_t column = x - L; column <= x + L - 1; ++column)
      JImageDrawCrosshairFile::touch(*this, column, row, invert, colour);
  for (std::int32_t column = x - h; column <= x + h; ++column)
    for (std::int32_t row = y - L; row <= y + L - 1; ++row)
      JImageDrawCrosshairFile::touch(*this, column, row, invert, colour);
}

template void JImage<std::uint8_t>::Draw_Crosshair(std::int32_t, std::int32_t, std::int16_t, std::int16_t,
                                                   std::int16_t, std::int16_t, std::int16_t);
template void JImage<std::int16_t>::Draw_Crosshair(std::int32_t, std::int32_t, std::int16_t, std::int16_t,
                                                   std::int16_t, std::int16_t, std::int16_t);
template void JImage<std::int32_t>::Draw_Crosshair(std::int32_t, std::int32_t, std::int16_t, std::int16_t,
                                                   std::int16_t, std::int16_t, std::int16_t);
