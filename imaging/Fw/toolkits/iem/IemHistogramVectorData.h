// The counted body of a histogram vector: histograms of one bin count,
// range and spacing, each a separately held handle.
#pragma once

#include <cstdint>

#include "DroskMutex.h"
#include "DroskRefCount.h"
#include "IemHistogram.h"
#include "IemMemMgr.h"

class IemHistogramVectorData : public DroskRefCount<DroskMutex> {
 public:
  // Integer spacing. With `counts`, histogram i counts in counts[i] under
  // the manager's policy; without, every histogram starts at 0 in counts of
  // its own. A histogram that fails to build frees those already built.
  IemHistogramVectorData(std::uint32_t histogramCount, std::uint32_t binCount, std::int32_t min, std::int32_t max,
                         std::int32_t *const *counts = nullptr, const IemMemMgr *memMgr = nullptr);
  // Real spacing.
  IemHistogramVectorData(std::uint32_t histogramCount, std::uint32_t binCount, double min, double max,
                         std::int32_t *const *counts = nullptr, const IemMemMgr *memMgr = nullptr);
  IemHistogramVectorData(const IemHistogramVectorData &) = delete;
  IemHistogramVectorData &operator=(const IemHistogramVectorData &) = delete;
  virtual ~IemHistogramVectorData();

  void fill(std::int32_t value);
  // A new body of the same depth, bins, range and spacing, all counts 0
  // (integer bounds truncated toward zero).
  IemHistogramVectorData *makeEmptyLike() const;

  std::uint32_t histogramCount = 0;
  IemHistogram **histograms = nullptr;

 private:
  template <class Bound>
  void build(std::uint32_t binCount, Bound min, Bound max, std::int32_t *const *counts, const IemMemMgr *memMgr);
};
