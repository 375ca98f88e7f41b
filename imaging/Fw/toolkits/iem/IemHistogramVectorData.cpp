/*
 * Builds, fills and frees an array of separately allocated histogram handles of one shape. Both
 * constructors share one build routine, and an empty copy takes its shape from the first
 * histogram.
 */
#include "IemHistogramVectorData.h"

#include "IemElement.h"

IemHistogramVectorData::IemHistogramVectorData(std::uint32_t count, std::uint32_t binCount, std::int32_t min,
                                               std::int32_t max, std::int32_t *const *counts,
                                               const IemMemMgr *memMgr)
    : histogramCount(count) {
  build(binCount, min, max, counts, memMgr);
}

IemHistogramVectorData::IemHistogramVectorData(std::uint32_t count, std::uint32_t binCount, double min, double max,
                                               std::int32_t *const *counts, const IemMemMgr *memMgr)
    : histogramCount(count) {
  build(binCount, min, max, counts, memMgr);
}

// The type of the bounds picks the histogram constructor, and with it the spacing: std::int32_t
// for integer, double for real.
template <class Bound>
void IemHistogramVectorData::build(std::uint32_t binCount, Bound min, Bound max, std::int32_t *const *counts,
                                   const IemMemMgr *memMgr) {
  // Slots start null, so the cleanup below can delete all of them, including those not yet built.
  histograms = new IemHistogram *[histogramCount]();
  try {
    for (std::uint32_t i = 0; i < histogramCount; ++i)
      histograms[i] = counts != nullptr ? new IemHistogram(binCount, min, max, counts[i], memMgr)
                                        : new IemHistogram(binCount, min, max, nullptr, &iemCopyMemMgr());
  } catch (...) {
    // The destructor does not run when a constructor throws, so the handles and the array are
    // freed here.
    for (std::uint32_t i = 0; i < histogramCount; ++i) delete histograms[i];
    delete[] histograms;
    throw;
  }
}

IemHistogramVectorData::~IemHistogramVectorData() {
  for (std::uint32_t i = 0; i < histogramCount; ++i) delete histograms[i];
  delete[] histograms;
}

void IemHistogramVectorData::fill(std::int32_t value) {
  for (std::uint32_t i = 0; i < histogramCount; ++i) histograms[i]->fill(value);
}

IemHistogramVectorData *IemHistogramVectorData::makeEmptyLike() const {
  // There is no first histogram to copy from; the one bin over 0 to 1 is never used at depth 0.
  if (histogramCount == 0) return new IemHistogramVectorData(0, 1, 0, 1);
  const IemHistogram &first = *histograms[0];
  // The bounds are stored as doubles, so they must be converted back to integers to select integer
  // spacing; passing them unchanged would give real spacing and narrower bins.
  if (first.hasIntegerSpacing())
    return new IemHistogramVectorData(histogramCount, first.getNumBins(), iemTruncateToInt32(first.getMin()),
                                      iemTruncateToInt32(first.getMax()));
  return new IemHistogramVectorData(histogramCount, first.getNumBins(), first.getMin(), first.getMax());
}
