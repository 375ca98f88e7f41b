// The two buffers an interpolating resampling pass walks: the working
// block of input samples (pixel-interleaved T, as imaEdgeExtendedInput
// makes it) and the output buffer of a tile, with the positions and
// strides the passes need.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ImaRect.h"
#include "ImaRectBuffer.h"
#include "imaSeparablePasses.h"

template <class T>
struct ImaResampleBlock {
  ImaResampleBlock(ImaRectBuffer &block, ImaRectBuffer &output)
      : source(block.getRect()), target(output.getRect()), bands(block.getDataOrg()->numBands),
        line(static_cast<std::ptrdiff_t>(source.width) * bands), base(reinterpret_cast<const T *>(block.data())),
        out(output) {}

  // The block's sample of band b at image column x of image row y.
  const T *at(std::int32_t x, std::int32_t y, std::int32_t b) const {
    return base + (y - source.y) * line + static_cast<std::ptrdiff_t>(x - source.x) * bands + b;
  }
  // The output row y of band b of the buffer.
  T *outputRow(ImaRectBuffer &buffer, std::int32_t y, std::int32_t b) const {
    return out.bandStart(buffer, b) + static_cast<std::ptrdiff_t>(y - target.y) * out.line;
  }
  // The step from output row start to column x.
  std::ptrdiff_t outputColumn(std::int32_t x) const { return static_cast<std::ptrdiff_t>(x - target.x) * out.pixel; }

  const ImaRect source, target;
  const std::int32_t bands;
  const std::ptrdiff_t line;
  const T *const base;
  const ima_separable_passes::Samples<T> out;
};
