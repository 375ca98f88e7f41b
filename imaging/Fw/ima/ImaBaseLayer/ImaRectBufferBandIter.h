// A cursor that walks a rect buffer band by band, line by line, pixel by
// pixel with explicit counters, for any band arrangement:
//
//   it.rewindBands();
//   while (it.band < it.bandCount) {
//     it.startBand();
//     for each line: it.pixel = it.lineStart; width samples stepping
//       it.pixel by it.pixelStride; it.lineStart += it.lineStride;
//     it.nextBand();
//   }
#pragma once

#include <cstdint>

#include "DroskSmartPtr.h"
#include "ImaRectBuffer.h"

class ImaRectBufferBandIter {
 public:
  // Takes the buffer's data pointer (allocating it). A buffer whose
  // organisation is not simple has no bands to walk.
  explicit ImaRectBufferBandIter(const DroskSmartPtr<ImaRectBuffer> &buffer);

  // Back to band 0 from the current band (the last one when past the end).
  void rewindBands();
  // To the next band; band = bandCount marks the end.
  void nextBand();
  // Line start and pixel to the current band's first sample.
  void startBand();

  DroskSmartPtr<ImaRectBuffer> buffer;
  ImaRect rect;
  std::int32_t width, height;
  std::int32_t pixelsLeft, linesLeft;
  std::int32_t bandCount = 0, lastBand = -1;
  std::int32_t band = 0;
  std::int32_t pixelStride = 0, lineStride = 0;
  std::uint8_t *dataStart;
  std::uint8_t *lineStart, *pixel;
  const std::int32_t *bandOffsets = nullptr;
  // The bands lie in separate planes or line blocks.
  bool planes = false;
};
