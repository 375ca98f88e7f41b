// What the tone helper measures on one histogram: its pixel count, the
// work a tone table does on four tone ranges (normalised by the ranges'
// pixels), how far the table moves the histogram, and its first four
// moments. The decision trees read the fields from workLow on by position.
#pragma once

#include <cstdint>

struct OrvToneHelperMetrics {
  // The fields a tree metric can name, in the order of the metric codes.
  static constexpr std::int32_t kMeasures = 14;

  // The measure at `position` (0 workLow … 13 kurtosis).
  float measure(std::int32_t position) const;

  std::int32_t pixelCnt = 0;
  float workLow = 0.0f;
  float workMidLow = 0.0f;
  float workSumLow = 0.0f;
  float workMidHigh = 0.0f;
  float workHigh = 0.0f;
  float workSumHigh = 0.0f;
  float workTotal = 0.0f;
  float distance = 0.0f;
  float intersection = 0.0f;
  float average = 0.0f;
  float avgDev = 0.0f;
  float stdDev = 0.0f;
  float skew = 0.0f;
  float kurtosis = 0.0f;
};
