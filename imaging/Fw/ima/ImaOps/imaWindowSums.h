// The sum over a whole window per output pixel, for the general and the
// three-by-three kernels: the coefficients in window order (row by row,
// left to right, already mirrored when convolving), the products added in
// double precision in that order starting from the first product, and the
// sum stored as the sample type keeps it (clamped when clipping, integers
// rounded half away from zero, else their low bits).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ImaRectBuffer.h"
#include "imaSeparablePasses.h"

namespace ima_window_sums {

template <class T>
void windowSums(ImaRectBuffer &source, ImaRectBuffer &output, std::int32_t bands, std::int32_t kw, std::int32_t kh,
                const double *coefficients, bool clip, T low, T high) {
  const ImaRect r = output.getRect();
  const ima_separable_passes::Samples<T> in(source), out(output);
  const std::int32_t n = kw * kh;
  // Each window sample's distance from the window's first, in samples.
  std::vector<std::ptrdiff_t> offsets(static_cast<std::size_t>(n));
  for (std::int32_t k = 0; k < n; ++k)
    offsets[k] = static_cast<std::ptrdiff_t>(k / kw) * in.line + static_cast<std::ptrdiff_t>(k % kw) * in.pixel;
  for (std::int32_t b = 0; b < bands; ++b) {
    const T *inBand = in.bandStart(source, b);
    T *outBand = out.bandStart(output, b);
    for (std::int32_t y = 0; y < r.height; ++y) {
      const T *window = inBand + static_cast<std::ptrdiff_t>(y) * in.line;
      T *target = outBand + static_cast<std::ptrdiff_t>(y) * out.line;
      for (std::int32_t x = 0; x < r.width; ++x, window += in.pixel) {
        double sum = coefficients[0] * static_cast<double>(window[0]);
        for (std::int32_t k = 1; k < n; ++k) sum += coefficients[k] * static_cast<double>(window[offsets[k]]);
        target[x * out.pixel] = ima_separable_passes::storedReal<T, double>(sum, clip, low, high);
      }
    }
  }
}

}  // namespace ima_window_sums
