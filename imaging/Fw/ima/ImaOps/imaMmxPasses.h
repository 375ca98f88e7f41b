// The two passes of the four-lane multiply-add kernels over one prepared
// rectangle (a source block of interleaved pixels from genRectPadded): per
// output line, the vertical filter of every source column and lane,
// saturated to 16 bits into an intermediate line, then the horizontal
// filter of every output pixel and lane, whose 32-bit result `finish` turns
// into the stored sample (given the window's top-left sample of the lane,
// so that a kernel can reach the sample under its anchor). Only the bands
// there are are computed: a three-band pixel's fourth lane is never stored.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ImaRectBuffer.h"
#include "imaMmxArithmetic.h"
#include "imaSeparablePasses.h"

namespace ima_mmx_passes {

template <class T, class Finish>
void mmxPasses(ImaRectBuffer &source, ImaRectBuffer &output, std::int32_t bands, std::int32_t kw, std::int32_t kh,
               const std::uint64_t *horizontal, const std::uint64_t *vertical, Finish finish) {
  const ImaRect r = output.getRect();
  const std::int32_t columns = r.width + kw - 1;
  const ima_separable_passes::Samples<T> in(source), out(output);
  const ima_mmx_arithmetic::PackedPass down(vertical, kh), across(horizontal, kw);
  // The source block's pixels lie side by side: a line's samples are one
  // run of columns x bands, the lanes of a column one after the other.
  const std::size_t run = static_cast<std::size_t>(columns) * bands;
  std::vector<std::uint32_t> sums(run);
  std::vector<std::int16_t> line(run);
  T *outBands[4] = {};
  for (std::int32_t b = 0; b < bands; ++b) outBands[b] = out.bandStart(output, b);
  for (std::int32_t y = 0; y < r.height; ++y) {
    const T *rows = in.base + static_cast<std::ptrdiff_t>(y) * in.line;
    std::fill(sums.begin(), sums.end(), down.rounding);
    for (std::int32_t j = 0; j < kh; ++j) {
      const T *row = rows + static_cast<std::ptrdiff_t>(j) * in.line;
      const std::int32_t c = down.coefficients[j];
      for (std::size_t i = 0; i < run; ++i)
        sums[i] += static_cast<std::uint32_t>(static_cast<std::int32_t>(row[i]) * c);
    }
    for (std::size_t i = 0; i < run; ++i)
      line[i] = ima_mmx_arithmetic::saturate16(static_cast<std::int32_t>(sums[i]) >> down.shift);
    for (std::int32_t x = 0; x < r.width; ++x)
      for (std::int32_t b = 0; b < bands; ++b) {
        const std::int16_t *first = &line[static_cast<std::size_t>(x) * bands + b];
        const std::int32_t sum =
            across.apply([&](std::int32_t k) { return static_cast<std::int32_t>(first[k * bands]); });
        outBands[b][static_cast<std::ptrdiff_t>(y) * out.line + static_cast<std::ptrdiff_t>(x) * out.pixel] =
            finish(sum, rows + static_cast<std::ptrdiff_t>(x) * in.pixel + b);
      }
  }
}

}  // namespace ima_mmx_passes
