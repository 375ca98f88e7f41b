/*
 * Lets a decision tree pick a histogram measure by number instead of by field name.
 */
#include "OrvToneHelperMetrics.h"

// Indexes a table of member pointers, so position 7 gives distance; a position outside the table
// gives 0. Raising kMeasures without adding an entry would leave a null member pointer.
float OrvToneHelperMetrics::measure(std::int32_t position) const {
  const float OrvToneHelperMetrics::*const fields[kMeasures] = {
      &OrvToneHelperMetrics::workLow,      &OrvToneHelperMetrics::workMidLow, &OrvToneHelperMetrics::workSumLow,
      &OrvToneHelperMetrics::workMidHigh,  &OrvToneHelperMetrics::workHigh,   &OrvToneHelperMetrics::workSumHigh,
      &OrvToneHelperMetrics::workTotal,    &OrvToneHelperMetrics::distance,   &OrvToneHelperMetrics::intersection,
      &OrvToneHelperMetrics::average,      &OrvToneHelperMetrics::avgDev,     &OrvToneHelperMetrics::stdDev,
      &OrvToneHelperMetrics::skew,         &OrvToneHelperMetrics::kurtosis};
  return position >= 0 && position < kMeasures ? this->*fields[position] : 0.0f;
}
