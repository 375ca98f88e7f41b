// The handle of a vector of histograms of one shape (one per channel or
// class): copies share the body.
#pragma once

#include <cassert>
#include <cstdint>

#include "DroskSmartPtr.h"
#include "IemHistogramVectorData.h"

class IemHistogramVector {
 public:
  IemHistogramVector() = default;
  // `depth` integer-spaced histograms; with `counts`, histogram i counts in
  // counts[i] under the manager's policy.
  IemHistogramVector(std::uint32_t depth, std::uint32_t binCount, std::int32_t min, std::int32_t max,
                     std::int32_t *const *counts = nullptr, const IemMemMgr *memMgr = nullptr);
  IemHistogramVector(const IemHistogramVector &other) = default;
  IemHistogramVector &operator=(const IemHistogramVector &other) = default;
  virtual ~IemHistogramVector();
  // Same depth and shape, all counts 0.
  virtual IemHistogramVector makeEmptyLike() const;
  // "Histogram Vector: ", "Depth: <n>", then every histogram's print.
  virtual void print() const;

  std::uint32_t getDepth() const { return body->histogramCount; }
  // Debug builds assert the index.
  IemHistogram &at(std::uint32_t i) const {
    assert(i < body->histogramCount);
    return *body->histograms[i];
  }
  IemHistogramVector &fill(std::int32_t value) {
    body->fill(value);
    return *this;
  }

  IemHistogramVectorData *getBody() const { return body.get(); }

 private:
  explicit IemHistogramVector(IemHistogramVectorData *data) : body(data) {}

  DroskSmartPtr<IemHistogramVectorData> body;
};
