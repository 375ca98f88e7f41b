// The two passes of the four-lane multiply-add kernels over one prepared
// rectangle (a source block of interleaved pixels from genRectPadded): per
// output line, the vertical filter of every source column, saturated to 16
// bits into the intermediate line (four lanes per column), then the
// horizontal filter of every output pixel, whose 32-bit result `finish`
// turns into the stored sample (given the window's top-left sample of the
// lane, so that a kernel can reach the sample under its anchor).
#pragma once

#include <cstdint>

#include "ImaRectBuffer.h"
#include "imaMmxArithmetic.h"
#include "imaSeparablePasses.h"

namespace ima_mmx_passes {

template <class T, class Finish>
void mmxPasses(ImaRectBuffer &source, ImaRectBuffer &output, std::uint8_t *intermediate, std::int32_t bands,
               std::int32_t kw, std::int32_t kh, const std::uint64_t *horizontal, const std::uint64_t *vertical,
               Finish finish) {
  const ImaRect r = output.getRect();
  const std::int32_t columns = r.width + kw - 1;
  const ima_separable_passes::Samples<T> in(source), out(output);
  auto *line = reinterpret_cast<std::int16_t *>(intermediate);
  T *outBands[4] = {};
  for (std::int32_t b = 0; b < bands; ++b) outBands[b] = out.bandStart(output, b);
  for (std::int32_t y = 0; y < r.height; ++y) {
    const T *rows = in.base + static_cast<std::ptrdiff_t>(y) * in.line;
    for (std::int32_t c = 0; c < columns; ++c)
      for (std::int32_t b = 0; b < bands; ++b) {
        const T *column = rows + static_cast<std::ptrdiff_t>(c) * in.pixel + b;
        line[4 * c + b] = ima_mmx_arithmetic::saturate16(ima_mmx_arithmetic::filter(
            vertical, kh, [&](std::int32_t k) { return static_cast<std::int32_t>(column[k * in.line]); }));
      }
    for (std::int32_t x = 0; x < r.width; ++x)
      for (std::int32_t b = 0; b < bands; ++b) {
        const std::int32_t sum = ima_mmx_arithmetic::filter(
            horizontal, kw, [&](std::int32_t k) { return static_cast<std::int32_t>(line[4 * (x + k) + b]); });
        outBands[b][static_cast<std::ptrdiff_t>(y) * out.line + static_cast<std::ptrdiff_t>(x) * out.pixel] =
            finish(sum, rows + static_cast<std::ptrdiff_t>(x) * in.pixel + b);
      }
  }
}

}  // namespace ima_mmx_passes
