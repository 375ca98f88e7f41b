/*
 * Turns three nested loops over x, y and band into one moving position with three end marks. Both
 * constructors end in `reset`, which reads strides and band offsets from the data organisation,
 * settles the loop order and derives the steps, adjustments and ends. From then on `next` only
 * compares and adds, through `wrap`. The caller adds `innerStep` between calls, for a driven
 * second iterator too, since `next` doesn't do that. `reset` must run again after the rectangle or
 * directions are changed, because the marks are computed only there.
 */
#include "ImaSimpleRectBufferIter.h"

#include <cstdlib>

#include "ImaError.h"

namespace ima_simple_rect_buffer_iter {

struct Loop {
  std::int32_t step, count;
};

// Being `[[noreturn]]`, it lets `automaticOrder` end without a return value.
[[noreturn]] void refuse(std::uint32_t code, const char *text) {
  throw ImaError(code, text, "ImaSimpleRectBufferIter", __LINE__);
}

// Signs are dropped, so a reversed walk gets the same order as a forward one. Pixel step 3, line
// step 12 and band step 1 give `BandXY`; steps 1, 4 and 8 give `XYBand`.
std::int32_t automaticOrder(std::int32_t pixelStep, std::int32_t lineStep, std::int32_t bandStep) {
  const std::int64_t b = std::llabs(bandStep), p = std::llabs(pixelStep), l = std::llabs(lineStep);
  if (p < b && l < b) return ImaSimpleRectBufferIter::XYBand;
  if (p < b && b < l) return ImaSimpleRectBufferIter::XBandY;
  if (p > b && l > b) return ImaSimpleRectBufferIter::BandXY;
  refuse(153, "Invalid data organization");
}

}  // namespace ima_simple_rect_buffer_iter

ImaSimpleRectBufferIter::ImaSimpleRectBufferIter(const DroskSmartPtr<ImaRectBuffer> &buffer_, bool noData,
                                                 std::int32_t loopOrder_, bool reverseX_, bool reverseY_)
    : buffer(buffer_), rect(buffer_->getRect()), loopOrder(loopOrder_), reverseX(reverseX_), reverseY(reverseY_) {
  reset(noData);
}

// The other iterator has been reset already, so an order it chose automatically arrives here
// resolved. The reset below also restarts the other one, with data.
ImaSimpleRectBufferIter::ImaSimpleRectBufferIter(const DroskSmartPtr<ImaRectBuffer> &buffer_,
                                                 ImaSimpleRectBufferIter &other)
    : buffer(buffer_), rect(buffer_->getRect()), follower(&other), loopOrder(other.loopOrder),
      reverseX(other.reverseX), reverseY(other.reverseY) {
  reset(false);
}

void ImaSimpleRectBufferIter::reset(bool noData) {
  using ima_simple_rect_buffer_iter::Loop;
  org = dynamic_cast<const ImaSimpleDataOrg *>(buffer->getDataOrg().get());
  if (follower != nullptr) follower->reset(noData);
  // An organisation of another class is treated like an empty rectangle: all ends equal the
  // position, so the first `next` returns true.
  if (org == nullptr || rect.isEmpty()) {
    rect = ImaRect(buffer->getRect().x, buffer->getRect().y, 0, 0);
    pixelStep = lineStep = bandStep = innerStep = middleStep = outerStep = middleAdjust = outerAdjust = 0;
    position = innerEnd = middleEnd = outerEnd = reinterpret_cast<std::intptr_t>(buffer->rawData());
    return;
  }
  if (!org->hasUniformBandOffsets())
    ima_simple_rect_buffer_iter::refuse(
        152, "ImaSimpleRectBufferIter cannot be used with RectBuffers that have non-uniform band offsets");
  pixelStep = org->pixelStride;
  lineStep = org->lineStride;
  bandStep = org->bandStep();
  const ImaRect &whole = buffer->getRect();
  // A reversed direction starts at the last column or line and negates the step below. Width 4
  // with stride 3 starts at byte 9 and steps by -3.
  const std::int32_t x0 = reverseX ? rect.x + rect.width - 1 : rect.x;
  const std::int32_t y0 = reverseY ? rect.y + rect.height - 1 : rect.y;
  const std::intptr_t base = noData ? 0 : reinterpret_cast<std::intptr_t>(buffer->rawData());
  position = base + static_cast<std::intptr_t>(x0 - whole.x) * org->pixelStride +
             static_cast<std::intptr_t>(y0 - whole.y) * org->lineStride + org->bandOffsets.front();
  if (reverseX) pixelStep = -pixelStep;
  if (reverseY) lineStep = -lineStep;
  // The choice replaces `Automatic` in the field, so a later reset keeps this order.
  if (loopOrder == Automatic) loopOrder = ima_simple_rect_buffer_iter::automaticOrder(pixelStep, lineStep, bandStep);
  if (loopOrder < XYBand || loopOrder > YBandX) ima_simple_rect_buffer_iter::refuse(153, "Invalid loop order");
  // A single band has no band step: as the innermost loop (one sample of
  // step 0) its end would equal its start and the walk would skip the
  // sample, so the band loop goes outermost instead.
  if (org->numBands == 1 && loopOrder == BandXY) loopOrder = XYBand;
  if (org->numBands == 1 && loopOrder == BandYX) loopOrder = YXBand;

  const Loop x{pixelStep, rect.width}, y{lineStep, rect.height}, band{bandStep, org->numBands};
  const Loop orders[6][3] = {{x, y, band}, {y, x, band}, {band, x, y}, {band, y, x}, {x, band, y}, {y, band, x}};
  const Loop &inner = orders[loopOrder][0], &middle = orders[loopOrder][1], &outer = orders[loopOrder][2];
  innerStep = inner.step;
  middleStep = middle.step;
  outerStep = outer.step;
  // Each adjustment takes a finished loop's end to the next start. Three bands of step 1, three
  // pixels of step 3 and lines of step 12 give a middle adjustment of 0 and an outer one of 3, the
  // spare bytes of a line.
  middleAdjust = middle.step - inner.count * inner.step;
  outerAdjust = outer.step - middle.count * middle.step;
  innerEnd = position + static_cast<std::intptr_t>(inner.count) * inner.step;
  // The ends are where the inner loop stops in the last middle and last outer round, before any
  // adjustment. In that example with two lines they are 9 and 21.
  middleEnd = position + static_cast<std::intptr_t>(middle.count) * middle.step - middleAdjust;
  outerEnd = position + static_cast<std::intptr_t>(outer.count) * outer.step - outerAdjust - middleAdjust;
}

bool ImaSimpleRectBufferIter::wrap() {
  if (position != innerEnd) return false;
  if (position != middleEnd) {
    position += middleAdjust;
    innerEnd += middleStep;
    return false;
  }
  if (position == outerEnd) return true;
  position += middleAdjust + outerAdjust;
  innerEnd += middleStep + outerAdjust;
  middleEnd += outerStep;
  return false;
}

// The follower wraps only while this walk goes on, and the walk is over as soon as either one
// ends.
bool ImaSimpleRectBufferIter::next() {
  if (wrap()) return true;
  return follower != nullptr && follower->wrap();
}
