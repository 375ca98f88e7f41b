// Walks every sample of a rect buffer as one flat loop instead of three
// nested ones (x, y, band): the caller handles the sample at `position`,
// adds `innerStep`, and asks `next` to wrap the position where a loop ends.
// The loop nesting is the caller's or follows the strides, so memory is
// walked in its natural order; a second iterator can be driven in lockstep.
//
//   ImaSimpleRectBufferIter it(buffer);
//   while (!it.next()) { use(it.sample()); it.position += it.innerStep; }
#pragma once

#include <cstdint>

#include "DroskSmartPtr.h"
#include "ImaRectBuffer.h"

class ImaSimpleRectBufferIter {
 public:
  // Loop orders, innermost first.
  enum LoopOrder : std::int32_t {
    XYBand = 0,
    YXBand = 1,
    BandXY = 2,
    BandYX = 3,
    XBandY = 4,
    YBandX = 5,
    // Chosen from the strides at reset.
    Automatic = 6,
  };

  // Without data the positions are byte offsets from the first sample, and
  // nothing is allocated (unless the walk is empty).
  explicit ImaSimpleRectBufferIter(const DroskSmartPtr<ImaRectBuffer> &buffer, bool noData = false,
                                   std::int32_t loopOrder = Automatic, bool reverseX = false, bool reverseY = false);
  // Walks `buffer` in the other iterator's loop order and directions and
  // drives the other one in lockstep.
  ImaSimpleRectBufferIter(const DroskSmartPtr<ImaRectBuffer> &buffer, ImaSimpleRectBufferIter &other);
  ImaSimpleRectBufferIter(const ImaSimpleRectBufferIter &) = delete;
  ImaSimpleRectBufferIter &operator=(const ImaSimpleRectBufferIter &) = delete;

  // ImaError 152 for non-uniform band offsets, 153 for a loop order that
  // does not exist or strides that fit no automatic order.
  void reset(bool noData);
  // True when the walk is over.
  bool next();
  std::uint8_t *sample() const { return reinterpret_cast<std::uint8_t *>(position); }

  // Kept as integers: without data they are offsets from 0, not pointers.
  std::intptr_t position = 0;
  DroskSmartPtr<ImaRectBuffer> buffer;
  ImaRect rect;
  ImaSimpleRectBufferIter *follower = nullptr;
  std::int32_t loopOrder;
  bool reverseX, reverseY;
  std::int32_t pixelStep = 0, lineStep = 0, bandStep = 0;
  std::int32_t innerStep = 0, middleStep = 0, outerStep = 0;
  std::int32_t middleAdjust = 0, outerAdjust = 0;
  std::intptr_t innerEnd = 0, middleEnd = 0, outerEnd = 0;
  const ImaSimpleDataOrg *org = nullptr;

 private:
  // Steps 1 to 4 of next on this iterator's own position and ends.
  bool wrap();
};
