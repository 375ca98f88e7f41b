/*
 * Steps through a rect buffer's samples by moving two raw pointers by differences of band offsets.
 * Without a simple organisation bandCount stays 0 and a band loop ends at once. nextBand leaves
 * the pointers on the last band when it passes the end, and rewindBands counts on that.
 */
#include "ImaRectBufferBandIter.h"

#include <cstdlib>

ImaRectBufferBandIter::ImaRectBufferBandIter(const DroskSmartPtr<ImaRectBuffer> &buffer_)
    : buffer(buffer_), rect(buffer_->getRect()), width(rect.width), height(rect.height), pixelsLeft(width),
      linesLeft(height), dataStart(buffer_->data()), lineStart(dataStart), pixel(dataStart) {
  const auto *org = dynamic_cast<const ImaSimpleDataOrg *>(buffer->getDataOrg().get());
  if (org == nullptr) return;
  bandCount = org->numBands;
  lastBand = bandCount - 1;
  pixelStride = org->pixelStride;
  lineStride = org->lineStride;
  bandOffsets = org->bandOffsets.data();
  lineStart = pixel = dataStart + bandOffsets[0];
  // One-byte planes of 100 x 50 have a band step of 5000 against a line stride of 100, so this
  // holds; three pixel-interleaved bands, 1 against 300, fail it.
  planes = bandCount >= 2 && std::llabs(static_cast<std::int64_t>(bandOffsets[1]) - bandOffsets[0]) >=
                                 std::llabs(static_cast<std::int64_t>(lineStride));
}

void ImaRectBufferBandIter::rewindBands() {
  if (bandCount == 0) return;
  const std::int32_t from = band > lastBand ? lastBand : band;
  const std::int32_t back = bandOffsets[0] - bandOffsets[from];
  lineStart += back;
  pixel += back;
  band = 0;
}

void ImaRectBufferBandIter::nextBand() {
  if (band < lastBand) {
    const std::int32_t forward = bandOffsets[band + 1] - bandOffsets[band];
    lineStart += forward;
    pixel += forward;
  }
  ++band;
}

void ImaRectBufferBandIter::startBand() {
  std::uint8_t *const start = dataStart + bandOffsets[band];
  pixel += start - lineStart;
  lineStart = start;
  linesLeft = height;
}
