/*
 * Forwards construction and empty copies to the shared body, and prints its histograms in index
 * order.
 */
#include "IemHistogramVector.h"

#include "DroskPlatform.h"
#include "droskFormat.h"

IemHistogramVector::IemHistogramVector(std::uint32_t depth, std::uint32_t binCount, std::int32_t min,
                                       std::int32_t max, std::int32_t *const *counts, const IemMemMgr *memMgr)
    : body(new IemHistogramVectorData(depth, binCount, min, max, counts, memMgr)) {}

IemHistogramVector::~IemHistogramVector() = default;

// The new handle gets a separate body, so counting into it leaves this vector unchanged.
IemHistogramVector IemHistogramVector::makeEmptyLike() const { return IemHistogramVector(body->makeEmptyLike()); }

void IemHistogramVector::print() const {
  drosk_platform::writeStandardOutput(droskFormat("Histogram Vector: \nDepth: %u\n", body->histogramCount));
  // Each histogram writes its own text, so the output leaves in several writes after the heading.
  for (std::uint32_t i = 0; i < body->histogramCount; ++i) body->histograms[i]->print();
}
