/*
 * Validates a histogram's shape, derives its scale and bin width, and settles who owns the counts.
 * Both constructors finish in the same setup, and the policy it leaves behind tells the destructor
 * whether to free the array.
 */
#include "IemHistogramData.h"

#include <algorithm>

#include "IemElement.h"
#include "IemError.h"
#include "iemFormat.h"

IemHistogramData::IemHistogramData(std::uint32_t binCount_, double minValue_, double maxValue_, std::int32_t spacing)
    : binCount(binCount_), minValue(minValue_), maxValue(maxValue_), integerSpacing(spacing == 0),
      memoryPolicy(IemMemMgr::kAdopt) {
  setup(nullptr);
}

IemHistogramData::IemHistogramData(std::uint32_t binCount_, double minValue_, double maxValue_, std::int32_t spacing,
                                   std::int32_t *given, const IemMemMgr *memMgr)
    : binCount(binCount_), minValue(minValue_), maxValue(maxValue_), integerSpacing(spacing == 0),
      memoryPolicy(memMgr == nullptr ? IemMemMgr::kCopy : memMgr->memoryPolicy) {
  setup(given);
}

IemHistogramData::~IemHistogramData() {
  if (memoryPolicy != IemMemMgr::kBorrow) delete[] counts;
}

void IemHistogramData::setup(std::int32_t *given) {
  // No bin could take a value: the mapping would index before the counts.
  if (binCount == 0) throw IemError(IemErrBadArgument, "Histogram needs at least one bin.", "IemHistogramData", __LINE__);
  // Written as a negation so that a NaN bound is refused too.
  if (!(maxValue > minValue))
    throw IemError(IemErrUnspecified,
                   iemFormat("Histogram max (%d) must be greater than min (%d).", iemTruncateToInt32(maxValue),
                             iemTruncateToInt32(minValue)),
                   "IemHistogramData", __LINE__);
  // Spreads the range over binCount - 1 steps, unlike binWidth: 64 integer bins over 0 to 255 give
  // 63/255, about 0.247, against a width of 4.
  scale = static_cast<double>(binCount - 1u) / (maxValue - minValue);
  if (given != nullptr) {
    if (memoryPolicy == IemMemMgr::kBorrow || memoryPolicy == IemMemMgr::kAdopt) {
      counts = given;
    } else {
      counts = new std::int32_t[binCount];
      std::copy(given, given + binCount, counts);
    }
  } else {
    counts = new std::int32_t[binCount]();
    // Overrides even a borrow policy, or the destructor would leak this array.
    memoryPolicy = IemMemMgr::kAdopt;
  }
  // An integer range includes both ends, hence the extra 1: 0 to 255 holds 256 values.
  binWidth = (maxValue - minValue + (integerSpacing ? 1.0 : 0.0)) / binCount;
}

std::int32_t IemHistogramData::fill(std::int32_t value) {
  std::fill(counts, counts + binCount, value);
  return static_cast<std::int32_t>(binCount);
}

IemHistogramData *IemHistogramData::clone() const {
  // The null manager means copy, so the clone owns its counts even when this body borrows. The
  // constructor does not take the cumulative flag, so it is carried over by hand.
  auto *copy = new IemHistogramData(binCount, minValue, maxValue, integerSpacing ? 0 : 1, counts, nullptr);
  copy->isCumulative = isCumulative;
  copy->memoryPolicy = IemMemMgr::kAdopt;
  return copy;
}
