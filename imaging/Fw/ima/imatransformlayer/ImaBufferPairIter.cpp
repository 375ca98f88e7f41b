/*
 * Works out once, for a source and a destination buffer, what a kernel needs to step through both.
 * The plain constructor fills both sides from their data organisations; the other one delegates to
 * it and then rewrites the source's start, strides and sizes, leaving the destination alone.
 */
#include "ImaBufferPairIter.h"

#include <algorithm>
#include <utility>

#include "ImaError.h"

namespace ima_buffer_pair_iter {

void fill(ImaRectBuffer &buffer, ImaBufferPairIter::Side &side, bool repeatLastOffset) {
  const auto *org = dynamic_cast<const ImaSimpleDataOrg *>(buffer.getDataOrg().get());
  if (org == nullptr)
    throw ImaError(4, "ImaBufferPairIter needs buffers with a simple data organisation", "ImaBufferPairIter",
                   __LINE__);
  side.data = buffer.data();
  side.height = buffer.getRect().height;
  side.width = buffer.getRect().width;
  side.numBands = org->numBands;
  side.pixelStride = org->pixelStride;
  side.lineStride = org->lineStride;
  side.layout = org->layout;
  const int kept = std::min(org->numBands, ImaBufferPairIter::kMaxBands);
  for (int b = 0; b < kept; ++b) side.bandOffsets[b] = org->bandOffsets[static_cast<std::size_t>(b)];
  // A source with three bands at offsets 0, 1 and 2 gets 0, 1, 2, 2, 2, 2, while numBands stays 3.
  if (repeatLastOffset)
    for (int b = kept; b < ImaBufferPairIter::kMaxBands; ++b) side.bandOffsets[b] = side.bandOffsets[kept - 1];
}

bool interleavedByLineOrBand(ImaLayout layout) { return layout == LineInterleaved || layout == BandInterleaved; }

}  // namespace ima_buffer_pair_iter

ImaBufferPairIter::ImaBufferPairIter(ImaRectBuffer &source_, ImaRectBuffer &destination_) {
  ima_buffer_pair_iter::fill(source_, source, true);
  ima_buffer_pair_iter::fill(destination_, destination, false);
  lineOrBandInterleaved = ima_buffer_pair_iter::interleavedByLineOrBand(source.layout) ||
                          ima_buffer_pair_iter::interleavedByLineOrBand(destination.layout);
}

ImaBufferPairIter::ImaBufferPairIter(ImaRectBuffer &source_, ImaRectBuffer &destination_, bool flipX, bool flipY,
                                     bool transpose)
    : ImaBufferPairIter(source_, destination_) {
  // This comes before the flips because they use the exchanged values: a 4 by 2 source with
  // strides 3 and 12 becomes 2 wide with pixel stride 12, so flipX then moves the start by 12.
  if (transpose) {
    std::swap(source.pixelStride, source.lineStride);
    std::swap(source.width, source.height);
  }
  // Untransposed, four pixels at stride 3 start at byte 9 and are read at 9, 6, 3, 0.
  if (flipX) {
    source.data += static_cast<std::ptrdiff_t>(source.pixelStride) * (source.width - 1);
    source.pixelStride = -source.pixelStride;
  }
  if (flipY) {
    source.data += static_cast<std::ptrdiff_t>(source.lineStride) * (source.height - 1);
    source.lineStride = -source.lineStride;
  }
}
