// The questions asked of a histogram's counts.
#pragma once

#include <cstdint>

#include "IemHistogram.h"

// The sum of all counts (wrapping around past 32 bits).
std::int32_t histogramTotal(const IemHistogram &histogram);
// The value of the first bin whose running count reaches percent * 0.01 *
// total (extended precision, truncated): bin 0 for 0 percent even when it is
// empty, one bin past the last when no bin reaches it (above 100 percent).
double histogramPercentile(const IemHistogram &histogram, double percent);
