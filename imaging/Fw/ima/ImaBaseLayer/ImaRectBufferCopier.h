// The copy of the overlap of two rect buffers band by band, converting
// between element types, with block moves where both layouts allow them.
#pragma once

#include "ImaRectBuffer.h"

class ImaRectBufferCopier {
 public:
  // Copies into `destination` the samples of `source` whose pixel lies in
  // `area` and in both rectangles. An empty overlap allocates nothing.
  // ImaError 150 unless both organisations are simple, 13 for element types
  // that cannot be copied.
  static void copy(ImaRectBuffer &destination, ImaRectBuffer &source, const ImaRect &area);
};
