// The counted body of a histogram: binCount signed 32-bit counts over the
// value range minValue .. maxValue, with the bin mapping's scale and the
// width of a bin.
#pragma once

#include <cstdint>

#include "DroskMutex.h"
#include "DroskRefCount.h"
#include "IemMemMgr.h"

class IemHistogramData : public DroskRefCount<DroskMutex> {
 public:
  // All counts 0, in an array of the body's own. `spacing` 0 asks for
  // integer spacing (a bin per whole value over an integer range).
  IemHistogramData(std::uint32_t binCount, double minValue, double maxValue, std::int32_t spacing);
  // Over the caller's counts (may be null) by the manager's policy: borrow
  // (1) and adopt (2, made with new[]) use the array, anything else copies
  // it; no manager copies.
  IemHistogramData(std::uint32_t binCount, double minValue, double maxValue, std::int32_t spacing,
                   std::int32_t *counts, const IemMemMgr *memMgr);
  IemHistogramData(const IemHistogramData &) = delete;
  IemHistogramData &operator=(const IemHistogramData &) = delete;
  virtual ~IemHistogramData();

  // Every count becomes `value`; returns the bin count.
  std::int32_t fill(std::int32_t value);
  // A body with the same bins, range, flags and counts in an array of its
  // own.
  IemHistogramData *clone() const;

  std::uint32_t binCount;
  double minValue;
  double maxValue;
  double scale = 0.0;
  double binWidth = 0.0;
  bool isCumulative = false;
  bool integerSpacing;
  std::int32_t memoryPolicy;
  std::int32_t *counts = nullptr;

 private:
  // "Unspecified error" when maxValue does not exceed minValue, "Bad
  // argument passed to function" for 0 bins; nothing is taken or allocated
  // then.
  void setup(std::int32_t *given);
};
