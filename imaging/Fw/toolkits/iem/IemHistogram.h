// The handle of a histogram: copies share the counts, clone copies them.
//
// A value v falls in bin trunc((v - min) / binWidth), the first bin for
// anything below the range and the last for anything at or above its top.
// Bin i stands for min + i * binWidth when the width is exactly 1, else for
// its centre min + (i + 0.5) * binWidth.
#pragma once

#include <cstdint>

#include "DroskSmartPtr.h"
#include "IemHistogramData.h"
#include "IemMemMgr.h"
#include "IemPlane.h"

class IemHistogram {
 public:
  IemHistogram() = default;
  // Integer spacing over the whole values min .. max; the caller's counts
  // (or none: all 0) under the manager's policy. A range whose max does not
  // exceed its min is an "Unspecified error".
  IemHistogram(std::uint32_t binCount, std::int32_t min, std::int32_t max, std::int32_t *counts = nullptr,
               const IemMemMgr *memMgr = nullptr);
  // Real spacing: binCount bins of (max - min) / binCount.
  IemHistogram(std::uint32_t binCount, double min, double max, std::int32_t *counts = nullptr,
               const IemMemMgr *memMgr = nullptr);
  // Integer spacing, counted from every element of the plane.
  IemHistogram(const IemPlane &plane, std::uint32_t binCount, std::int32_t min, std::int32_t max);
  IemHistogram(const IemHistogram &other) = default;
  IemHistogram &operator=(const IemHistogram &other) = default;
  virtual ~IemHistogram();

  std::uint32_t getNumBins() const { return body->binCount; }
  double getMin() const { return body->minValue; }
  double getMax() const { return body->maxValue; }
  bool isCumulative() const { return body->isCumulative; }
  bool hasIntegerSpacing() const { return body->integerSpacing; }
  IemHistogram &fill(std::int32_t value);
  void addValue(std::int32_t value);
  double getBinValue(std::int32_t i) const;
  IemHistogram clone() const;
  // The fields, one a line, then "[i]:count" for every bin, on standard
  // output.
  void print() const;

  IemHistogramData *getBody() const { return body.get(); }

 private:
  explicit IemHistogram(IemHistogramData *data) : body(data) {}

  DroskSmartPtr<IemHistogramData> body;
};
