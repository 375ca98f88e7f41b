// Bilinear resizing in two passes, across then down, with the source
// positions and weights of each new column or row computed once.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "RE_DetectorImage.h"

namespace RE_Resize_file {

// One new sample's source: i0 and i1 are zero-based neighbours in the old line and f is the weight
// of i1 in 65536ths, with i0 taking the remainder.
struct Tap {
  std::int32_t i0, i1, f;
};

// 16.16 fixed-point positions; a single new sample takes the first old one.
bool taps(std::int32_t oldSize, std::int32_t newSize, std::vector<Tap> &out) {
  try {
    out.resize(static_cast<std::size_t>(newSize));
  } catch (const std::bad_alloc &) {
    return false;
  }
  // The first and last new samples fall on the first and last old ones. From 4 to 7 samples the
  // step is 196608 / 6 = 32768, half a sample, so k = 3 gives p = 98304, i0 = 1 and f = 32768. The
  // division rounds down, so no position passes the last old sample; 64 bits are needed because
  // oldSize * 65536 overflows 32 bits from 32768 on.
  const std::int64_t step = newSize > 1 ? (static_cast<std::int64_t>(oldSize) * 65536 - 65536) / (newSize - 1) : 0;
  for (std::int32_t k = 0; k < newSize; ++k) {
    const std::int64_t p = k * step;
    const auto i0 = static_cast<std::int32_t>(p / 65536);
    // At the last old sample i0 + 1 would lie past the line, so i1 is held at the end.
    out[static_cast<std::size_t>(k)] = Tap{i0, std::min(i0 + 1, oldSize - 1), static_cast<std::int32_t>(p % 65536)};
  }
  return true;
}

template <class Sample>
Sample blend(Sample a, Sample b, std::int32_t f) {
  // The 32768 is half the divisor, for rounding: 10 and 13 at f = 32768 give 11.5, which becomes
  // 12.
  return static_cast<Sample>((static_cast<std::int64_t>(a) * (65536 - f) + static_cast<std::int64_t>(b) * f + 32768) /
                             65536);
}

// 14-bit weights, as four samples fit a vector register. The pass across
// keeps its products unrounded so that only one rounding separates the
// result from the plain one.
std::int32_t weight14(std::int32_t f) { return (f / 4) % 16384; }

template <class Sample>
Sample finish14(std::int64_t a, std::int64_t b, std::int32_t f14) {
  // Both passes scale by 16384, so the sum carries a factor of 2^28; 1 << 27 is half of that, for
  // rounding. A flat 100 arrives as 1638400 from each row and leaves as 100 again.
  const std::int64_t v = (a * (16384 - f14) + b * f14 + (std::int64_t{1} << 27)) >> 28;
  return static_cast<Sample>(
      std::clamp<std::int64_t>(v, std::numeric_limits<Sample>::min(), std::numeric_limits<Sample>::max()));
}

}  // namespace RE_Resize_file

// The pass across fills a buffer of new width by old height, and the pass down blends pairs of its
// rows into the new image. The caller owns the result; null means an unusable image, a size below
// 1 or no memory.
template <class Sample>
JImage<Sample> *RE_Resize(const JImage<Sample> &image, std::int32_t width, std::int32_t height, bool fast) {
  using namespace RE_Resize_file;
  if (!image.isUsable() || width < 1 || height < 1) return nullptr;
  std::vector<Tap> across, down;
  if (!taps(image.width, width, across) || !taps(image.height, height, down)) return nullptr;
  std::unique_ptr<JImage<Sample>> out(JImage<Sample>::create(image.name, width, height, image.planes, image.maxValue));
  if (!out) return nullptr;
  out->minValue = image.minValue;
  // Holds one plane and is reused for the next. Its cells are 64-bit because the fast pass stores
  // values still multiplied by 16384.
  std::vector<std::int64_t> middle;
  try {
    middle.resize(static_cast<std::size_t>(width) * image.height);
  } catch (const std::bad_alloc &) {
    return nullptr;
  }
  for (std::int32_t p = 1; p <= image.planes; ++p) {
    for (std::int32_t y = 1; y <= image.height; ++y) {
      const Sample *in = image.row(y, p);
      std::int64_t *to = middle.data() + static_cast<std::size_t>(y - 1) * width;
      for (std::int32_t k = 0; k < width; ++k) {
        const Tap &t = across[static_cast<std::size_t>(k)];
        if (fast) {
          const std::int32_t f14 = weight14(t.f);
          // Left unrounded and scaled by 16384, so only finish14 can read these values; both
          // passes have to follow the same fast flag.
          to[k] = static_cast<std::int64_t>(in[t.i0]) * (16384 - f14) + static_cast<std::int64_t>(in[t.i1]) * f14;
        } else {
          // Already rounded to a plain sample, so the cast back to Sample in the pass down loses
          // nothing.
          to[k] = blend(in[t.i0], in[t.i1], t.f);
        }
      }
    }
    for (std::int32_t k = 0; k < height; ++k) {
      const Tap &t = down[static_cast<std::size_t>(k)];
      const std::int64_t *a = middle.data() + static_cast<std::size_t>(t.i0) * width;
      const std::int64_t *b = middle.data() + static_cast<std::size_t>(t.i1) * width;
      Sample *to = out->row(k + 1, p);
      if (fast) {
        const std::int32_t f14 = weight14(t.f);
        for (std::int32_t x = 0; x < width; ++x) to[x] = finish14<Sample>(a[x], b[x], f14);
      } else {
        for (std::int32_t x = 0; x < width; ++x)
          to[x] = blend(static_cast<Sample>(a[x]), static_cast<Sample>(b[x]), t.f);
      }
    }
  }
  return out.release();
}

// Both new images are made before the caller's is released, so a failure returns -1 with the
// picture unchanged.
std::int32_t RE_Resize_And_Pad(JImage16 &image, std::int32_t width, std::int32_t height, std::int32_t pad, bool fast) {
  std::unique_ptr<JImage16> resized(RE_Resize(image, width, height, fast));
  if (!resized) return -1;
  std::unique_ptr<JImage16> padded(RE_Pad_Or_Crop<std::int16_t>(*resized, -pad, pad, -pad, pad, 0));
  if (!padded) return -1;
  // The padded block moves into the caller's record; its name stays.
  image.release();
  std::memcpy(image.name, padded->name, sizeof image.name);
  // The block and its ownership flag must move together, so that the samples keep exactly one
  // owner when padded is destroyed.
  std::swap(image.samples, padded->samples);
  std::swap(image.ownsSamples, padded->ownsSamples);
  image.width = padded->width;
  image.height = padded->height;
  image.planes = padded->planes;
  image.minValue = padded->minValue;
  image.maxValue = padded->maxValue;
  image.levels = padded->levels;
  image.planeSamples = padded->planeSamples;
  image.totalSamples = padded->totalSamples;
  image.lineBytes = padded->lineBytes;
  image.planeBytes = padded->planeBytes;
  image.totalBytes = padded->totalBytes;
  image.status = 0;
  return 0;
}

template JImage8 *RE_Resize(const JImage8 &, std::int32_t, std::int32_t, bool);
template JImage16 *RE_Resize(const JImage16 &, std::int32_t, std::int32_t, bool);
