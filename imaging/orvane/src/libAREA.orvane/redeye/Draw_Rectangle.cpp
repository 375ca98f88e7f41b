/*
 * Draws a rectangle outline in a 1-based picture, either in a fixed colour or by inverting what is
 * there. The outline is built from two horizontal and two vertical runs, repeated at neighbouring
 * offsets when the line is thicker than one pixel. The far edges are clipped to the picture before
 * the runs are laid out.
 */
#include <algorithm>

#include "RE_Marks.h"

namespace Draw_RectangleFile {

// Paints or inverts the pixels from (x, y) to (x + n*dx, y + n*dy).
template <class T>
void paintRun(JImage<T> &picture, std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy, std::int32_t n,
              bool invert, const std::int16_t (&colour)[3]) {
  const std::int32_t planes = std::min<std::int32_t>(picture.planes, 3);
  // Both ends are included, so a run covers n + 1 pixels.
  for (std::int32_t i = 0; i <= n; ++i)
    for (std::int32_t p = 1; p <= planes; ++p) {
      T &sample = picture.at(x + i * dx, y + i * dy, p);
      sample = invert ? static_cast<T>(~sample) : static_cast<T>(colour[p - 1]);
    }
}

}  // namespace Draw_RectangleFile

template <class T>
void Draw_Rectangle(JImage<T> &picture, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                    std::int32_t t, std::int16_t R, std::int16_t G, std::int16_t B) {
  namespace f = Draw_RectangleFile;
  if (picture.samples == nullptr) return;
  // The start corner must lie in the picture and neither side may be shorter than the thickness;
  // otherwise nothing is drawn.
  if (h < t || w < t || x < 1 || x > picture.width || y < 1 || y > picture.height) return;
  // Unlike the cross, a rectangle inverts on an all-zero colour.
  const bool invert = R == 0 && G == 0 && B == 0;
  const std::int16_t colour[3] = {R, G, B};
  // The far edge is x + w itself, so x = 10 and w = 5 span columns 10 to 15.
  const std::int32_t right = std::min<std::int32_t>(x + w, picture.width);
  const std::int32_t bottom = std::min<std::int32_t>(y + h, picture.height);
  const auto row = [&](std::int32_t r) { f::paintRun(picture, x, r, 1, 0, right - x, invert, colour); };
  const auto column = [&](std::int32_t c) { f::paintRun(picture, c, y, 0, 1, bottom - y, invert, colour); };
  if (t <= 1) {
    row(y);
    row(bottom);
    column(x);
    column(right);
    return;
  }
  // Thick lines straddle the edge: t = 4 gives h2 = 2 and offsets -2 to 1.
  const std::int32_t h2 = t / 2;
  // Offsets can step outside the picture near its border, so rows and columns are clamped before
  // painting; row 0 becomes row 1.
  const auto rowAt = [&picture](std::int32_t r) { return std::clamp<std::int32_t>(r, 1, picture.height); };
  const auto columnAt = [&picture](std::int32_t c) { return std::clamp<std::int32_t>(c, 1, picture.width); };
  for (std::int32_t k = -h2; k <= h2 - 1; ++k) {
    row(rowAt(y + k));
    row(rowAt(bottom + k));
  }
  for (std::int32_t k = -h2; k <= h2 - 1; ++k) {
    column(columnAt(x + k));
    column(columnAt(right + k));
  }
}

template void Draw_Rectangle<std::uint8_t>(JImage<std::uint8_t> &, std::int32_t, std::int32_t, std::int32_t,
                                           std::int32_t, std::int32_t, std::int16_t, std::int16_t, std::int16_t);
template void Draw_Rectangle<std::int16_t>(JImage<std::int16_t> &, std::int32_t, std::int32_t, std::int32_t,
                                           std::int32_t, std::int32_t, std::int16_t, std::int16_t, std::int16_t);
