// The two passes of a separable convolution over one prepared rectangle:
// for each band and output line, the vertical pass sums the kernel's rows
// of every source column into an intermediate line, and the horizontal pass
// sums kernel-width runs of that line into the output. Fixed point (32-bit
// integers, add half the scale and shift right arithmetically) or floating
// point in an accumulator type A (integer results rounded half away from
// zero). Without clipping, integer results keep their low bits.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

#include "ImaKernelQuantization.h"
#include "ImaRectBuffer.h"

namespace ima_separable_passes {

// Element strides and band starts of a buffer of T samples.
template <class T>
struct Samples {
  explicit Samples(ImaRectBuffer &buffer) : base(reinterpret_cast<T *>(buffer.data())) {
    std::int32_t band = 0;
    buffer.getStrides(pixel, line, band);
  }
  T *bandStart(ImaRectBuffer &buffer, std::int32_t b) const {
    return base + buffer.getDataOrg()->getByteOffset(0, 0, b) / static_cast<std::int32_t>(sizeof(T));
  }
  T *base;
  std::int32_t pixel = 1, line = 0;
};

// The low bits of an integer value, as the sample type keeps them.
template <class T>
T wrapped(std::int64_t v) {
  return static_cast<T>(static_cast<typename std::make_unsigned<T>::type>(static_cast<std::uint64_t>(v)));
}
template <>
inline float wrapped<float>(std::int64_t v) {
  return static_cast<float>(v);
}

// A real result as a sample: clamped to [low, high] (compared unrounded)
// when clipping; integer samples rounded half away from zero and wrapped.
template <class T, class A>
T storedReal(A sum, bool clip, T low, T high) {
  if (clip) {
    if (sum < static_cast<A>(low)) return low;
    if (sum > static_cast<A>(high)) return high;
  }
  if constexpr (std::is_floating_point_v<T>) {
    return static_cast<T>(sum);
  } else {
    const double rounded = std::round(static_cast<double>(sum));
    // Beyond 64 bits (or not a number) nothing sensible remains: 0.
    if (!(std::fabs(rounded) < 9.0e18)) return T(0);
    return wrapped<T>(static_cast<std::int64_t>(rounded));
  }
}

// The fixed-point passes, each output sample handed to `finish` as the
// horizontal pass's shifted sum and the input sample under the anchor
// (ax, ay) of its window; finish returns the sample to store.
template <class T, class Finish>
void fixedPointSums(ImaRectBuffer &source, ImaRectBuffer &output, std::int32_t bands, std::int32_t kw, std::int32_t kh,
                    const std::int32_t *hTable, const std::int32_t *vTable, std::int32_t ax, std::int32_t ay,
                    Finish finish) {
  const ImaRect r = output.getRect();
  const std::int32_t columns = r.width + kw - 1;
  const std::int32_t *hc = hTable + kKernelTableHeaderWords, *vc = vTable + kKernelTableHeaderWords;
  const std::int32_t hRound = hTable[0], hShift = hTable[2], vRound = vTable[0], vShift = vTable[2];
  std::vector<std::int32_t> line(static_cast<std::size_t>(columns));
  const Samples<T> in(source), out(output);
  const std::ptrdiff_t anchor = static_cast<std::ptrdiff_t>(ay) * in.line + static_cast<std::ptrdiff_t>(ax) * in.pixel;
  for (std::int32_t b = 0; b < bands; ++b) {
    const T *inBand = in.bandStart(source, b);
    T *outBand = out.bandStart(output, b);
    for (std::int32_t y = 0; y < r.height; ++y) {
      std::fill(line.begin(), line.end(), vRound);
      const T *rows = inBand + static_cast<std::ptrdiff_t>(y) * in.line;
      for (std::int32_t j = 0; j < kh; ++j) {
        const T *row = rows + static_cast<std::ptrdiff_t>(j) * in.line;
        const std::int32_t c = vc[j];
        for (std::int32_t x = 0; x < columns; ++x) line[x] += static_cast<std::int32_t>(row[x * in.pixel]) * c;
      }
      for (std::int32_t &v : line) v >>= vShift;
      T *target = outBand + static_cast<std::ptrdiff_t>(y) * out.line;
      for (std::int32_t x = 0; x < r.width; ++x) {
        std::int32_t acc = hRound;
        for (std::int32_t i = 0; i < kw; ++i) acc += line[x + i] * hc[i];
        target[x * out.pixel] = finish(acc >> hShift, rows + static_cast<std::ptrdiff_t>(x) * in.pixel + anchor);
      }
    }
  }
}

template <class T>
void fixedPointPasses(ImaRectBuffer &source, ImaRectBuffer &output, std::int32_t bands, std::int32_t kw,
                      std::int32_t kh, const std::int32_t *hTable, const std::int32_t *vTable, bool clip, T low,
                      T high) {
  fixedPointSums<T>(source, output, bands, kw, kh, hTable, vTable, 0, 0, [&](std::int32_t acc, const T *) {
    if (clip) return acc < low ? low : (acc > high ? high : static_cast<T>(acc));
    return wrapped<T>(acc);
  });
}

// The floating-point passes: the vertical sums in A, the horizontal ones in
// H (A or wider), each handed to `finish` with the sample under the anchor.
template <class T, class A, class H, class Finish>
void realSums(ImaRectBuffer &source, ImaRectBuffer &output, std::int32_t bands, std::int32_t kw, std::int32_t kh,
              const A *hTable, const A *vTable, std::int32_t ax, std::int32_t ay, Finish finish) {
  const ImaRect r = output.getRect();
  const std::int32_t columns = r.width + kw - 1;
  std::vector<A> line(static_cast<std::size_t>(columns));
  const Samples<T> in(source), out(output);
  const std::ptrdiff_t anchor = static_cast<std::ptrdiff_t>(ay) * in.line + static_cast<std::ptrdiff_t>(ax) * in.pixel;
  for (std::int32_t b = 0; b < bands; ++b) {
    const T *inBand = in.bandStart(source, b);
    T *outBand = out.bandStart(output, b);
    for (std::int32_t y = 0; y < r.height; ++y) {
      std::fill(line.begin(), line.end(), A(0));
      const T *rows = inBand + static_cast<std::ptrdiff_t>(y) * in.line;
      for (std::int32_t j = 0; j < kh; ++j) {
        const T *row = rows + static_cast<std::ptrdiff_t>(j) * in.line;
        const A c = vTable[j];
        for (std::int32_t x = 0; x < columns; ++x) line[x] += static_cast<A>(row[x * in.pixel]) * c;
      }
      T *target = outBand + static_cast<std::ptrdiff_t>(y) * out.line;
      for (std::int32_t x = 0; x < r.width; ++x) {
        H acc = 0;
        for (std::int32_t i = 0; i < kw; ++i) acc += static_cast<H>(line[x + i]) * static_cast<H>(hTable[i]);
        target[x * out.pixel] = finish(acc, rows + static_cast<std::ptrdiff_t>(x) * in.pixel + anchor);
      }
    }
  }
}

template <class T, class A>
void realPasses(ImaRectBuffer &source, ImaRectBuffer &output, std::int32_t bands, std::int32_t kw, std::int32_t kh,
                const A *hTable, const A *vTable, bool clip, T low, T high) {
  realSums<T, A, A>(source, output, bands, kw, kh, hTable, vTable, 0, 0,
                    [&](A acc, const T *) { return storedReal<T, A>(acc, clip, low, high); });
}

// The three-band forms: the source holds three samples side by side per
// pixel (a block made by genRectPadded), and the intermediate line holds
// three accumulators per column, in the block's room before the samples.
// The arithmetic per band is that of the forms above.
template <class T, class Acc, class Vertical, class Horizontal>
void interleavedPasses(ImaRectBuffer &source, ImaRectBuffer &output, Acc *line, std::int32_t kw, Vertical vertical,
                       Horizontal horizontal) {
  const ImaRect r = output.getRect();
  const std::int32_t columns = r.width + kw - 1;
  const Samples<T> in(source), out(output);
  T *outBands[3] = {out.bandStart(output, 0), out.bandStart(output, 1), out.bandStart(output, 2)};
  for (std::int32_t y = 0; y < r.height; ++y) {
    const T *rows = in.base + static_cast<std::ptrdiff_t>(y) * in.line;
    for (std::int32_t x = 0; x < columns; ++x) vertical(rows + x * 3, in.line, line + 3 * x);
    for (std::int32_t x = 0; x < r.width; ++x)
      for (std::int32_t b = 0; b < 3; ++b)
        outBands[b][static_cast<std::ptrdiff_t>(y) * out.line + x * out.pixel] = horizontal(line + 3 * x + b);
  }
}

template <class T>
void fixedPointPasses3(ImaRectBuffer &source, ImaRectBuffer &output, std::uint8_t *intermediate, std::int32_t kw,
                       std::int32_t kh, const std::int32_t *hTable, const std::int32_t *vTable, bool clip, T low,
                       T high) {
  const std::int32_t *hc = hTable + kKernelTableHeaderWords, *vc = vTable + kKernelTableHeaderWords;
  const std::int32_t hRound = hTable[0], hShift = hTable[2], vRound = vTable[0], vShift = vTable[2];
  interleavedPasses<T>(
      source, output, reinterpret_cast<std::int32_t *>(intermediate), kw,
      [&](const T *column, std::int32_t lineStep, std::int32_t *acc) {
        std::int32_t a[3] = {vRound, vRound, vRound};
        for (std::int32_t j = 0; j < kh; ++j)
          for (std::int32_t b = 0; b < 3; ++b) a[b] += static_cast<std::int32_t>(column[j * lineStep + b]) * vc[j];
        for (std::int32_t b = 0; b < 3; ++b) acc[b] = a[b] >> vShift;
      },
      [&](const std::int32_t *first) {
        std::int32_t acc = hRound;
        for (std::int32_t i = 0; i < kw; ++i) acc += first[3 * i] * hc[i];
        acc >>= hShift;
        if (clip) return acc < low ? low : (acc > high ? high : static_cast<T>(acc));
        return wrapped<T>(acc);
      });
}

template <class T, class A>
void realPasses3(ImaRectBuffer &source, ImaRectBuffer &output, std::uint8_t *intermediate, std::int32_t kw,
                 std::int32_t kh, const A *hTable, const A *vTable, bool clip, T low, T high) {
  interleavedPasses<T>(
      source, output, reinterpret_cast<A *>(intermediate), kw,
      [&](const T *column, std::int32_t lineStep, A *acc) {
        A a[3] = {0, 0, 0};
        for (std::int32_t j = 0; j < kh; ++j)
          for (std::int32_t b = 0; b < 3; ++b) a[b] += static_cast<A>(column[j * lineStep + b]) * vTable[j];
        for (std::int32_t b = 0; b < 3; ++b) acc[b] = a[b];
      },
      [&](const A *first) {
        A acc = 0;
        for (std::int32_t i = 0; i < kw; ++i) acc += first[3 * i] * hTable[i];
        return storedReal<T, A>(acc, clip, low, high);
      });
}

}  // namespace ima_separable_passes
