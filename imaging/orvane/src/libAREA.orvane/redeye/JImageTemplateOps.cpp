// The geometry of the eye templates: bilinear resize, margins, mirror and
// bilinear turn of a plain image, and reading one from a TIFF file.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "DroskPlatform.h"
#include "JImage.h"
#include "JTIFF.h"
#include "RE_Rotate.h"
#include "RE_Round.h"

namespace jimage_template_ops {

// Source positions of output index i = 1..N over an axis of old length n.
struct Tap {
  // The two neighbouring source indices, counted from 1 and kept within 1..n; they are equal when
  // the position is whole.
  std::int32_t lo, hi;
  // Weight of hi; lo gets 1 - f.
  double f;
};

std::vector<Tap> taps(std::int32_t n, std::int32_t count) {
  std::vector<Tap> out(static_cast<std::size_t>(count));
  for (std::int32_t i = 1; i <= count; ++i) {
    // The first and last outputs fall exactly on the first and last samples: n = 3, count = 5
    // gives 1, 1.5, 2, 2.5, 3. A single output takes sample 1, which also avoids dividing by zero.
    const double p = count > 1 ? static_cast<double>(n - 1) / (count - 1) * (i - 1) + 1.0 : 1.0;
    Tap t;
    t.lo = std::max<std::int32_t>(1, static_cast<std::int32_t>(std::floor(p)));
    // The limit matters when rounding puts p slightly above n, where the ceiling would be n + 1.
    t.hi = std::min<std::int32_t>(n, static_cast<std::int32_t>(std::ceil(p)));
    t.f = p - t.lo;
    out[static_cast<std::size_t>(i - 1)] = t;
  }
  return out;
}

}  // namespace jimage_template_ops

template <class Sample>
JImage<Sample> *JImage<Sample>::resize(std::int32_t newWidth, std::int32_t newHeight) const {
  namespace ops = jimage_template_ops;
  if (!isUsable()) return nullptr;
  std::unique_ptr<JImage> across(create(name, newWidth, height, planes, maxValue));
  if (!across) return nullptr;
  // The positions depend on the column alone, so they are worked out once and shared by all rows
  // and planes.
  const auto columns = ops::taps(width, newWidth);
  for (std::int32_t p = 1; p <= planes; ++p)
    for (std::int32_t y = 1; y <= height; ++y)
      for (std::int32_t x = 1; x <= newWidth; ++x) {
        const ops::Tap &t = columns[static_cast<std::size_t>(x - 1)];
        // The result is rounded to a whole sample here and again in the second pass, so the order
        // of the passes can affect the last digit.
        across->at(x, y, p) = static_cast<Sample>(RE_Round(at(t.lo, y, p) * (1.0 - t.f) + at(t.hi, y, p) * t.f));
      }
  JImage *out = create(name, newWidth, newHeight, planes, maxValue);
  if (out == nullptr) return nullptr;
  const auto rows = ops::taps(height, newHeight);
  for (std::int32_t p = 1; p <= planes; ++p)
    for (std::int32_t y = 1; y <= newHeight; ++y) {
      const ops::Tap &t = rows[static_cast<std::size_t>(y - 1)];
      for (std::int32_t x = 1; x <= newWidth; ++x)
        out->at(x, y, p) =
            static_cast<Sample>(RE_Round(across->at(x, t.lo, p) * (1.0 - t.f) + across->at(x, t.hi, p) * t.f));
    }
  return out;
}

template <class Sample>
JImage<Sample> *JImage<Sample>::pad(std::int32_t left, std::int32_t right, std::int32_t top, std::int32_t bottom,
                                    Sample fill) const {
  if (!isUsable()) return nullptr;
  // Left and top are offsets of the new edge: width 10 with left = -2 and right = 3 gives 15
  // columns, and source column 1 lands in column 3. A positive left or top, or a negative right or
  // bottom, crops.
  JImage *out = create(name, width + right - left, height + bottom - top, planes, maxValue);
  if (out == nullptr) return nullptr;
  out->fill(fill);
  for (std::int32_t p = 1; p <= planes; ++p)
    for (std::int32_t y = 1; y <= height; ++y)
      for (std::int32_t x = 1; x <= width; ++x)
        if (out->isInside(x - left, y - top)) out->at(x - left, y - top, p) = at(x, y, p);
  return out;
}

template <class Sample>
std::int32_t JImage<Sample>::mirror() {
  if (!isUsable()) return -1;
  for (std::int32_t p = 1; p <= planes; ++p)
    for (std::int32_t y = 1; y <= height; ++y) {
      Sample *r = row(y, p);
      // Swapping inwards from both ends needs no second buffer; the middle sample of an odd width
      // stays where it is.
      for (std::int32_t a = 0, b = width - 1; a < b; ++a, --b) std::swap(r[a], r[b]);
    }
  return 0;
}

template <class Sample>
std::int32_t JImage<Sample>::bilinearAt(double x, double y, std::int32_t plane) const {
  const double fx0 = std::floor(x);
  const double fy0 = std::floor(y);
  // The test is done on doubles, before the casts, so huge values and NaN are turned away without
  // an invalid conversion. Since x0 + 1 must exist as well, a position exactly on the last column
  // or row gives 0.
  if (!(fx0 >= 1 && fx0 + 1 <= width && fy0 >= 1 && fy0 + 1 <= height && plane >= 1 && plane <= planes)) return 0;
  const auto x0 = static_cast<std::int32_t>(fx0);
  const auto y0 = static_cast<std::int32_t>(fy0);
  // Each neighbour is weighted by the area opposite to it: x = 2.25, y = 3.5 gives 0.375 and 0.125
  // in row 3 and the same in row 4, adding up to 1.
  const double v = (x0 + 1 - x) * (y0 + 1 - y) * at(x0, y0, plane) + (x - x0) * (y0 + 1 - y) * at(x0 + 1, y0, plane) +
                   (x0 + 1 - x) * (y - y0) * at(x0, y0 + 1, plane) + (x - x0) * (y - y0) * at(x0 + 1, y0 + 1, plane);
  return static_cast<std::int32_t>(RE_Round(v));
}

template <class Sample>
std::int32_t JImage<Sample>::rotate(double cx, double cy, double angle) {
  if (!isUsable()) return -1;
  // The source must be a copy, because the loop overwrites samples that later positions still need
  // to read.
  std::unique_ptr<JImage> copy(clone());
  if (!copy) return -1;
  for (std::int32_t p = 1; p <= planes; ++p)
    for (std::int32_t y = 1; y <= height; ++y)
      for (std::int32_t x = 1; x <= width; ++x)
        at(x, y, p) = static_cast<Sample>(
            copy->bilinearAt(Rotate_X(x, y, cx, cy, angle), Rotate_Y(x, y, cx, cy, angle), p));
  return 0;
}

template <class Sample>
bool JImage<Sample>::readTiff(const char *path) {
  JTIFF tiff;
  if (path == nullptr || !tiff.openRead(drosk_platform::systemPath(path).c_str())) return false;
  tiff.Read_Tags();
  // The sizes are checked before they are narrowed to 16 bits, and before release, so a file
  // refused here leaves the present image untouched. A failure further down does not: the old
  // picture is gone by then.
  if (!tiff.tagsRead() || tiff.imageWidth > INT16_MAX || tiff.imageLength > INT16_MAX ||
      tiff.samplesPerPixel > INT16_MAX)
    return false;
  release();
  setSize("", static_cast<std::int16_t>(tiff.imageWidth), static_cast<std::int16_t>(tiff.imageLength),
          static_cast<std::int16_t>(tiff.samplesPerPixel), 255);
  if (status != 0) return false;
  // Strips that declare fewer rows than the image has leave the rest black,
  // not undefined.
  zeroSamples();
  const bool wide = tiff.imageKind == JTIFF::kRgb16;
  const std::size_t sampleBytes = wide ? 2 : 1;
  // Bytes of one row with its samples interleaved: 100 pixels of three 16-bit samples take 600.
  const std::size_t rowBytes = sampleBytes * static_cast<std::size_t>(width) * static_cast<std::size_t>(planes);
  std::int32_t y = 1;
  std::vector<unsigned char> strip;
  for (std::uint32_t s = 0; s < tiff.stripsPerImage && y <= height; ++s) {
    const std::uint32_t bytes = tiff.stripByteCountTable[s];
    // A strip holds its own rows and no more: a byte count beyond them is
    // refused before anything is allocated for it.
    const std::uint64_t first = std::uint64_t{s} * tiff.rowsPerStrip;
    // The last strip may be shorter: 10 rows at 4 per strip leave 2 for strip 2. A strip starting
    // past the end has 0 rows, so only an empty one passes the check below.
    const std::uint64_t rows =
        first < tiff.imageLength ? std::min<std::uint64_t>(tiff.rowsPerStrip, tiff.imageLength - first) : 0;
    if (bytes > rows * rowBytes) return false;
    strip.assign(bytes, 0);
    if (!tiff.readStrip(strip.data(), strip.size(), s)) return false;
    // Rows beyond the image's height in the last strip are not stored.
    for (std::size_t at0 = 0; at0 + rowBytes <= strip.size() && y <= height; at0 += rowBytes, ++y) {
      const unsigned char *b = strip.data() + at0;
      for (std::int32_t x = 1; x <= width; ++x)
        for (std::int32_t p = 1; p <= planes; ++p, b += sampleBytes) {
          std::uint32_t v = b[0];
          // The file's byte order decides which byte is high: 01 02 reads as 258 under 'M' and 513
          // under 'I'.
          if (wide && tiff.byteOrder == 'M') v = (static_cast<std::uint32_t>(b[0]) << 8) | b[1];
          else if (wide && tiff.byteOrder == 'I') v = (static_cast<std::uint32_t>(b[1]) << 8) | b[0];
          at(x, y, p) = static_cast<Sample>(v);
        }
    }
  }
  return true;
}

// Needed because the header declares the three classes extern; without these lines other sources
// would fail to link against the members defined here.
#define JIMAGE_TEMPLATE_OPS_INSTANTIATE(S)                                                                   \
  template JImage<S> *JImage<S>::resize(std::int32_t, std::int32_t) const;                                  \
  template JImage<S> *JImage<S>::pad(std::int32_t, std::int32_t, std::int32_t, std::int32_t, S) const;      \
  template std::int32_t JImage<S>::mirror();                                                                \
  template std::int32_t JImage<S>::rotate(double, double, double);                                          \
  template std::int32_t JImage<S>::bilinearAt(double, double, std::int32_t) const;                          \
  template bool JImage<S>::readTiff(const char *);
JIMAGE_TEMPLATE_OPS_INSTANTIATE(std::uint8_t)
JIMAGE_TEMPLATE_OPS_INSTANTIATE(std::int16_t)
JIMAGE_TEMPLATE_OPS_INSTANTIATE(std::int32_t)
#undef JIMAGE_TEMPLATE_OPS_INSTANTIATE
