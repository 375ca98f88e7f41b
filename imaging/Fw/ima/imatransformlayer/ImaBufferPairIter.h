// The state in which a kernel walks a source and a destination buffer in
// step: start addresses, sizes, signed strides and band offsets, worked out
// once. Mirroring and transposing the source change only its start and
// strides, so a kernel that steps both buffers forward reads the source
// flipped or turned without a walk of its own.
#pragma once

#include <cstdint>

#include "ImaRectBuffer.h"
#include "ImaSimpleDataOrg.h"

class ImaBufferPairIter {
 public:
  static constexpr int kMaxBands = 6;

  struct Side {
    // The sample (0, 0) of band 0's pixel, as the buffer places it.
    std::uint8_t *data = nullptr;
    std::int32_t height = 0;
    std::int32_t width = 0;
    std::int32_t numBands = 0;
    std::int32_t pixelStride = 0;
    std::int32_t lineStride = 0;
    ImaLayout layout = PixelInterleaved;
    // Of the first bands; the source repeats its last band's offset in the
    // places past its band count, the destination leaves them 0.
    std::int32_t bandOffsets[kMaxBands] = {};
  };

  // Both buffers need a simple data organisation (ImaError 4 otherwise);
  // their data are allocated when they have none yet.
  ImaBufferPairIter(ImaRectBuffer &source, ImaRectBuffer &destination);
  // In this order: transpose exchanges the source's strides and its width
  // and height; flipX starts it at the last pixel of its first line with the
  // pixel stride negated; flipY starts it at its last line with the line
  // stride negated.
  ImaBufferPairIter(ImaRectBuffer &source, ImaRectBuffer &destination, bool flipX, bool flipY, bool transpose);

  // Either buffer is line- or band-interleaved.
  bool lineOrBandInterleaved = false;
  Side source;
  Side destination;
};
