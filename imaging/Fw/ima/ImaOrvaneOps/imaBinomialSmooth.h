// The binomial smoothings B3, B5 and B9 of the EBP kernels: weights
// (n - 1 choose t) for n taps (1 2 1, 1 4 6 4 1, 1 8 28 56 70 56 28 8 1),
// along every row and then along every column, positions outside the plane
// replaced by the nearest edge position. Each pass shifts its 32-bit sum
// right arithmetically by n - 1 (rounding down, negative sums included).
//
// The plane streams through: `source(y, row)` writes input row y as width
// 32-bit values, read once and in order; `sink(y, row)` receives smoothed
// row y once every input row it depends on has been read, so the sink may
// overwrite the source's plane in place. Only n rows of horizontal sums
// are kept.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

// The smoothing with its tap count fixed, so the tap loops unroll.
template <std::int32_t taps, class Source, class Sink>
void imaBinomialSmoothTaps(std::int32_t width, std::int32_t height, Source &&source, Sink &&sink) {
  static constexpr std::int32_t k3[] = {1, 2, 1};
  static constexpr std::int32_t k5[] = {1, 4, 6, 4, 1};
  static constexpr std::int32_t k9[] = {1, 8, 28, 56, 70, 56, 28, 8, 1};
  const std::int32_t *k = taps == 3 ? k3 : taps == 5 ? k5 : k9;
  constexpr std::int32_t r = taps / 2, shift = taps - 1;
  const auto w = static_cast<std::size_t>(width);
  // The input row with r repeated edge values on each side.
  std::vector<std::int32_t> padded(w + 2 * static_cast<std::size_t>(r));
  std::vector<std::int32_t> ring(static_cast<std::size_t>(taps) * w), out(w);
  const auto slot = [&](std::int32_t y) { return ring.data() + static_cast<std::size_t>(y % taps) * w; };
  std::int32_t loaded = -1;
  const auto load = [&](std::int32_t y) {
    std::int32_t *inner = padded.data() + r;
    source(y, inner);
    std::fill(padded.begin(), padded.begin() + r, inner[0]);
    std::fill(padded.end() - r, padded.end(), inner[width - 1]);
    std::int32_t *dst = slot(y);
    const std::int32_t *in = padded.data();
    for (std::size_t x = 0; x < w; ++x) {
      std::int32_t sum = 0;
      for (std::int32_t t = 0; t < taps; ++t) sum += k[t] * in[x + static_cast<std::size_t>(t)];
      dst[x] = sum >> shift;
    }
  };
  const std::int32_t *rows[taps];
  for (std::int32_t y = 0; y < height; ++y) {
    const std::int32_t last = std::min(y + r, height - 1);
    while (loaded < last) load(++loaded);
    for (std::int32_t t = 0; t < taps; ++t) rows[t] = slot(std::clamp(y - r + t, 0, height - 1));
    for (std::size_t x = 0; x < w; ++x) {
      std::int32_t sum = 0;
      for (std::int32_t t = 0; t < taps; ++t) sum += k[t] * rows[t][x];
      out[x] = sum >> shift;
    }
    sink(y, static_cast<const std::int32_t *>(out.data()));
  }
}

// taps 3, 5 or 9 (any other count smooths with 9).
template <class Source, class Sink>
void imaBinomialSmooth(std::int32_t taps, std::int32_t width, std::int32_t height, Source &&source, Sink &&sink) {
  if (width <= 0 || height <= 0) return;
  if (taps == 3)
    imaBinomialSmoothTaps<3>(width, height, source, sink);
  else if (taps == 5)
    imaBinomialSmoothTaps<5>(width, height, source, sink);
  else
    imaBinomialSmoothTaps<9>(width, height, source, sink);
}

// A contiguous width x height plane of T smoothed in place.
template <class T>
void imaBinomialSmoothPlane(std::int32_t taps, T *plane, std::int32_t width, std::int32_t height) {
  const auto w = static_cast<std::ptrdiff_t>(width);
  imaBinomialSmooth(
      taps, width, height,
      [&](std::int32_t y, std::int32_t *row) {
        const T *in = plane + y * w;
        for (std::ptrdiff_t x = 0; x < w; ++x) row[x] = in[x];
      },
      [&](std::int32_t y, const std::int32_t *row) {
        T *outRow = plane + y * w;
        for (std::ptrdiff_t x = 0; x < w; ++x) outRow[x] = static_cast<T>(row[x]);
      });
}
