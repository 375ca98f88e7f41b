// Detection-image positions back to picture positions. The detection image
// is the face box (columns left .. right and rows top .. bottom of the
// picture, counted from 1) resized by the prescale with the bilinear
// resize, whose first and last samples keep the box's first and last
// pixel centres, then padded by `pad` on every side; its positions count
// from 1 too. A detection position v is thus v - 1 - pad resized steps
// into the box, each step (box - 1) / (resized - 1) picture pixels, so that
// a pixel's centre maps to the centre of the pixel it was resampled at.
// Picture positions count from 0, as the detector reports them.
#pragma once

#include <cstdint>

#include "Face.h"

struct RE_DetectionMapping {
  RE_DetectionMapping(const Face &face, double pad)
      : left(face.left),
        top(face.top),
        pad(pad),
        stepX(step(face.right - face.left + 1, face.prescale)),
        stepY(step(face.bottom - face.top + 1, face.prescale)) {}

  double x(double v) const { return left - 1.0 + (v - 1.0 - pad) * stepX; }
  double y(double v) const { return top - 1.0 + (v - 1.0 - pad) * stepY; }

  // The picture pixels of one resized step across a box of `size` pixels,
  // resized as the detector resizes it (to the whole part of size times
  // the prescale).
  static double step(std::int32_t size, double prescale) {
    const auto resized = static_cast<std::int32_t>(size * prescale);
    return resized > 1 ? static_cast<double>(size - 1) / (resized - 1) : 1.0 / prescale;
  }

  double left, top, pad, stepX, stepY;
};
