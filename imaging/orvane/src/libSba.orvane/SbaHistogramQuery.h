// The questions a pcode program asks of a histogram. Each answers with a
// value on the histogram's scale (value of bin 0 plus bin number × width).
#pragma once

#include <cstdint>

#include "SbaPcode.h"

class SbaHistogramQuery {
 public:
  explicit SbaHistogramQuery(const SbaHistogram &h) : h_(h) {}

  std::int32_t firstNonzero() const;
  std::int32_t lastNonzero() const;
  std::int32_t percentile(std::int32_t percent) const;
  std::int32_t mode() const;
  // Over an empty histogram: the value of bin 0.
  std::int32_t mean() const;
  // With no bin reaching the share: the value of bin 0.
  std::int32_t meanOfStrongBins(std::int32_t percent) const;
  // Bins outside the histogram are held to its first and last bin.
  std::int32_t centroid(std::int32_t from, std::int32_t to) const;

 private:
  std::int32_t valueOf(std::int32_t bin) const { return h_.first + bin * h_.width; }
  // p × total / 100 in real arithmetic, plus one half, cut to 16 bits.
  std::int32_t share(std::int32_t percent) const;
  std::int32_t binOf(std::int32_t value) const;

  const SbaHistogram &h_;
};
