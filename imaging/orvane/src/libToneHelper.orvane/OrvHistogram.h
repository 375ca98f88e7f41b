// The integer histogram of the tone helper: the 16-bit samples of one band
// of an analysis image counted over a value range, and the measures its
// decision trees test (the work a tone table does, the distance between the
// histogram and its image through a table, the first four moments).
//
// It owns its bins (made by `init`) or uses bins that the caller rents to
// it and keeps owning. A plain value with no virtual operations; it is not
// copied, since two owners of one buffer would both release it.
#pragma once

#include <cstdint>

#include "OrvError.h"
#include "OrvImageData.h"

class OrvHistogram {
 public:
  // Empty: no bins, owning, all numbers 0.
  OrvHistogram() noexcept = default;
  // The caller's `nBins` bins (not cleared) for the values `minValue` …
  // `maxValue`; empty when the buffer is null or the range is not rising.
  OrvHistogram(std::int32_t nBins, std::int32_t *buffer, std::int32_t minValue, std::int32_t maxValue) noexcept;
  OrvHistogram(const OrvHistogram &) = delete;
  OrvHistogram &operator=(const OrvHistogram &) = delete;
  ~OrvHistogram();

  // Releases owned bins and returns to empty (what the destructor does).
  void reset() noexcept;
  // Owned bins (not cleared) for lowest … highest; 202 "Failed in 'new'.".
  OrvErrorPtr init(std::int32_t lowest, std::int32_t highest);
  // A new range: kept bins when they are enough, new owned ones otherwise;
  // rented bins that are too few are refused.
  OrvErrorPtr setlimits(std::int32_t lowest, std::int32_t highest);
  // All bins and the sample count to 0.
  OrvErrorPtr clear();
  // The sample count again, as the sum of the range's bins.
  OrvErrorPtr count();
  // Counts band `band` of a 16-bit image within `rect` (first column, last
  // row, last column, first row, inclusive; null for the whole image) over
  // lowest … highest; samples outside the range are passed over.
  OrvErrorPtr calcHistogram(std::int32_t lowest, std::int32_t highest, const OrvImageData &image, std::int32_t band,
                            const std::int32_t *rect);

  // The measures below run over from … to when from < to, else over the
  // whole range. Every output is optional, but one is needed. `lut` is
  // indexed by sample value and must cover the values measured.

  // sum = Σ h(v); work = Σ h(v) × |lut(v) − v|.
  OrvErrorPtr calcWork(const std::int16_t *lut, std::int32_t from, std::int32_t to, std::int32_t *sum,
                       float *work) const;
  // Count, mean, mean absolute deviation, standard deviation, skew and
  // excess kurtosis of the samples.
  OrvErrorPtr calcStats(std::int32_t from, std::int32_t to, std::int32_t *count, float *average, float *avgDev,
                        float *stdDev, float *skew, float *kurtosis) const;
  // Remaps the histogram through `lut` into `output` (same range; its
  // sample count is left alone) and compares: distance = Σ |out − h|,
  // intersection = Σ of the positive differences. Table values outside the
  // range count at its nearer end, so no bin outside the buffer is written.
  OrvErrorPtr calcDistance(const std::int16_t *lut, std::int32_t from, std::int32_t to, OrvHistogram &output,
                           float *distance, float *intersection) const;

  std::int32_t nBins = 0;
  std::int32_t nSamples = 0;
  std::int32_t m_minValue = 0;
  std::int32_t m_maxValue = 0;
  bool ownsBuffer = true;
  std::int32_t *paHist = nullptr;

 private:
  // The range the measures run over, or the error of from and to.
  OrvErrorPtr measuredRange(const char *function, std::int32_t &from, std::int32_t &to) const;
  // Whether the bins hold the whole range (rented bins may hold fewer).
  bool binsCoverRange() const;
  std::int32_t &bin(std::int32_t value) const { return paHist[value - m_minValue]; }
};
