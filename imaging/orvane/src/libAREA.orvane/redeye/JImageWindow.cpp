// Windows of a plain image: cutting one out, pasting and blitting one in,
// padding a plane by its repeated edges.
#include <algorithm>
#include <cstring>

#include "JImage.h"

// Coordinates are 1-based. The window is clipped to the image, so the result can be smaller than
// asked, and its sample 1,1 is the first visible one. Samples are cast to Out without rescaling.
// The caller owns the returned image; null means an unusable source or a failed create.
template <class Sample>
template <class Out>
JImage<Out> *JImage<Sample>::cut(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) const {
  if (!isUsable()) return nullptr;
  // The columns left of the image come off the width: x = -2 with w = 10 loses columns -2, -1 and
  // 0, leaving w = 7 from x = 1.
  if (x <= 0) {
    w += x - 1;
    x = 1;
  }
  if (y < 1) {
    h += y - 1;
    y = 1;
  }
  // Must follow the clipping of x and y, whose new values it uses. The bound is inclusive: in a
  // width of 100, x = 95 leaves at most 6 columns.
  w = std::min(w, width - x + 1);
  h = std::min(h, height - y + 1);
  JImage<Out> *out = JImage<Out>::create("Cut Image", w, h, planes, maxValue);
  if (out == nullptr) return nullptr;
  // create is only given maxValue, so the lower end and the level count are carried over here; 0
  // to 255 makes 256 levels.
  out->minValue = minValue;
  out->levels = maxValue - minValue + 1;
  for (std::int32_t p = 1; p <= planes; ++p)
    for (std::int32_t j = 1; j <= h; ++j) {
      const Sample *source = sampleAt(x, y + j - 1, p);
      Out *target = out->row(j, p);
      for (std::int32_t i = 0; i < w; ++i) target[i] = static_cast<Out>(source[i]);
    }
  return out;
}

// Returns -1 only for too few planes. A 0 also covers unusable images and a source wholly outside,
// so it does not prove that anything was pasted.
template <class Sample>
std::int32_t JImage<Sample>::paste(std::int32_t x, std::int32_t y, const JImage<std::int16_t> &source,
                                   std::int32_t skip) {
  if (planes < source.planes) return -1;
  if (!isUsable() || !source.isUsable()) return 0;
  // Only the planes the source has are pasted; a destination with more
  // planes keeps the rest as it is.
  for (std::int32_t p = 1; p <= source.planes; ++p)
    for (std::int32_t j = 1; j <= source.height; ++j) {
      // Source row 1 lands on row y. Clipping is done per row and per pixel, so x and y may be
      // zero or negative.
      const std::int32_t ty = y + j - 1;
      if (ty < 1 || ty > height) continue;
      for (std::int32_t i = 1; i <= source.width; ++i) {
        const std::int32_t tx = x + i - 1;
        if (tx < 1 || tx > width) continue;
        const std::int16_t v = source.at(i, j, p);
        // The skip value is compared with the 16-bit source sample, before the cast to Sample.
        if (v != skip) at(tx, ty, p) = static_cast<Sample>(v);
      }
    }
  return 0;
}

// Unlike paste, this copies whole rows of one plane between equal sample types, has no skip value,
// and refuses a start left of or above the image instead of clipping it.
template <class Sample>
void JImage<Sample>::blit(std::int32_t x, std::int32_t y, std::int32_t p, const JImage &source,
                          std::int32_t sourcePlane) {
  if (!isUsable() || !source.isUsable() || p < 1 || p > planes || sourcePlane < 1 || sourcePlane > source.planes ||
      x < 1 || y < 1)
    return;
  const std::int32_t rows = std::min<std::int32_t>(source.height, height - y + 1);
  const std::int32_t columns = std::min<std::int32_t>(source.width, width - x + 1);
  if (rows <= 0 || columns <= 0) return;
  for (std::int32_t j = 1; j <= rows; ++j)
    std::memmove(sampleAt(x, y + j - 1, p), source.row(j, sourcePlane), sizeof(Sample) * columns);
}

template <class Sample>
JImage<Sample> *JImage<Sample>::padPlane(std::int32_t minusLeft, std::int32_t right, std::int32_t minusTop,
                                         std::int32_t bottom, std::int32_t p) const {
  // The left and top margins arrive negated: minusLeft = -3 asks for 3 extra columns. A positive
  // value turns negative here and is refused below.
  const std::int32_t left = -minusLeft, top = -minusTop;
  if (!isUsable() || p < 1 || p > planes || left < 0 || right < 0 || top < 0 || bottom < 0) return nullptr;
  // Summed in 64 bits so that huge margins cannot wrap before the size limit is tested.
  const std::int64_t w = std::int64_t(width) + left + right, h = std::int64_t(height) + top + bottom;
  if (w > INT16_MAX || h > INT16_MAX) return nullptr;
  JImage *out = create(nullptr, static_cast<std::int32_t>(w), static_cast<std::int32_t>(h), 1, maxValue);
  if (out == nullptr) return nullptr;
  // The picture has to be in place first, because the margins are filled from the rows of the new
  // image, not from the source.
  out->blit(left + 1, top + 1, 1, *this, p);
  for (std::int32_t y = top + 1; y <= top + height; ++y) {
    Sample *line = out->row(y);
    // Indexes are 0-based here: with left = 2 and width = 5 the picture covers 2 to 6, and samples
    // 2 and 6 are repeated outwards.
    std::fill(line, line + left, line[left]);
    std::fill(line + left + width, line + w, line[left + width - 1]);
  }
  // Runs after the sides are filled, so the copied rows already carry their margins and the
  // corners take the picture's corner samples.
  for (std::int32_t y = 1; y <= top; ++y) std::memcpy(out->row(y), out->row(top + 1), out->lineBytes);
  for (std::int32_t y = top + height + 1; y <= h; ++y) std::memcpy(out->row(y), out->row(top + height), out->lineBytes);
  return out;
}

// The member templates are defined in this source file, so a sample type can only be linked
// against if it is instantiated here; cut is offered for 8 and 16-bit results.
#define JIMAGE_WINDOW_INSTANTIATE(S)                                                                              \
  template JImage<std::uint8_t> *JImage<S>::cut<std::uint8_t>(std::int32_t, std::int32_t, std::int32_t,            \
                                                              std::int32_t) const;                                 \
  template JImage<std::int16_t> *JImage<S>::cut<std::int16_t>(std::int32_t, std::int32_t, std::int32_t,            \
                                                              std::int32_t) const;                                 \
  template std::int32_t JImage<S>::paste(std::int32_t, std::int32_t, const JImage<std::int16_t> &, std::int32_t); \
  template void JImage<S>::blit(std::int32_t, std::int32_t, std::int32_t, const JImage &, std::int32_t);          \
  template JImage<S> *JImage<S>::padPlane(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) const;
JIMAGE_WINDOW_INSTANTIATE(std::uint8_t)
JIMAGE_WINDOW_INSTANTIATE(std::int16_t)
JIMAGE_WINDOW_INSTANTIATE(std::int32_t)
#undef JIMAGE_WINDOW_INSTANTIATE
