/*
 * Maps values to bins and prints the result, while the counts and range live in a shared body. The
 * constructors fix the bin width through that body, and counting and bin values both rely on it. A
 * change made through one handle shows in every copy, but not in a clone.
 */
#include "IemHistogram.h"


#include "DroskPlatform.h"
#include "IemElement.h"
#include "droskFormat.h"
#include "accumulateFromPlane.h"

IemHistogram::IemHistogram(std::uint32_t binCount, std::int32_t min, std::int32_t max, std::int32_t *counts,
                           const IemMemMgr *memMgr)
    : body(new IemHistogramData(binCount, min, max, 0, counts, memMgr)) {}

// Double bounds select real spacing: 10 bins over 0 to 9 are 0.9 wide here, but 1 wide with
// integer bounds.
IemHistogram::IemHistogram(std::uint32_t binCount, double min, double max, std::int32_t *counts,
                           const IemMemMgr *memMgr)
    : body(new IemHistogramData(binCount, min, max, 1, counts, memMgr)) {}

IemHistogram::IemHistogram(const IemPlane &plane, std::uint32_t binCount, std::int32_t min, std::int32_t max)
    : body(new IemHistogramData(binCount, min, max, 0)) {
  // The body must exist by now, since counting goes through this handle.
  accumulateFromPlane(*this, plane);
}

IemHistogram::~IemHistogram() = default;

IemHistogram &IemHistogram::fill(std::int32_t value) {
  body->fill(value);
  return *this;
}

void IemHistogram::addValue(std::int32_t value) {
  // With 64 integer bins over 0 to 255 the width is 4, so 255 gives 63.75 and lands in bin 63.
  const std::int32_t bin = iemTruncateToInt32((value - body->minValue) / body->binWidth);
  const std::int64_t last = static_cast<std::int64_t>(body->binCount) - 1;
  ++body->counts[bin < 0 ? 0 : bin > last ? last : bin];
}

double IemHistogram::getBinValue(std::int32_t i) const {
  if (body->binWidth == 1.0) return body->minValue + i * body->binWidth;
  // In that 64-bin case bin 3 covers 12 to 15 and reports 14.
  return body->minValue + (i + 0.5) * body->binWidth;
}

IemHistogram IemHistogram::clone() const { return IemHistogram(body->clone()); }

void IemHistogram::print() const {
  std::string text = droskFormat("Histogram: \nNum Bins: %u\nMin: %g\nMax: %g\nScale: %g\nBin Dimension: %g\n",
                                 body->binCount, body->minValue, body->maxValue, body->scale, body->binWidth);
  text += droskFormat("Cumulative?: %d\nInteger Spacing?: %d\n", body->isCumulative ? 1 : 0,
                      body->integerSpacing ? 1 : 0);
  for (std::uint32_t i = 0; i < body->binCount; ++i) text += droskFormat("[%u]:%d\n", i, body->counts[i]);
  drosk_platform::writeStandardOutput(text);
}
