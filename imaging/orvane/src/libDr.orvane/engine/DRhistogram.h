#ifndef KORVEL_DR_HISTOGRAM_H
#define KORVEL_DR_HISTOGRAM_H

// Histograms and one-dimensional profiles of signed 32-bit counts, and the
// searches the detectors decide by: peaks, valleys, levels and percent
// points. A position is an in/out bin number; -1 means nothing was found.

#include "DRbitPlane.h"

#include <cstdint>

// Counts the values (of the pixels set in the mask, or of all pixels without
// one), each clamped to low..high, into (high - low) / binWidth + 1 bins.
int32_t DRhistogram(const int16_t* values, const DRbitPlane* mask, int32_t width, int32_t height, int32_t low,
                    int32_t high, int32_t binWidth, int32_t* histogram);
int32_t DRhistogramCountTo(const int32_t* histogram, int32_t bins, int64_t target, int32_t* out);
int32_t DRhistogramPercentPoint(const int32_t* histogram, int32_t bins, int64_t total, int32_t percent,
                                int32_t* out);
int32_t DRhistogramArgMax(const int32_t* histogram, int32_t bins, int32_t first, int32_t last, int32_t* out);
int32_t DRhistogramNextAbove(const int32_t* histogram, int32_t bins, int32_t level, int32_t* position);
int32_t DRhistogramNextBelow(const int32_t* histogram, int32_t bins, int32_t level, int32_t* position);
int32_t DRhistogramBackBelow(const int32_t* histogram, int32_t bins, int32_t level, int32_t* position);
int32_t DRhistogramNextPeak(const int32_t* histogram, int32_t bins, int32_t* position);
int32_t DRhistogramNextValley(const int32_t* histogram, int32_t bins, int32_t* position);
int32_t DRhistogramPrevPeak(const int32_t* histogram, int32_t bins, int32_t* position);
int32_t DRhistogramPrevValley(const int32_t* histogram, int32_t bins, int32_t* position);
int32_t DRhistogramValleyAfterPeak(const int32_t* histogram, int32_t bins, int32_t* position);
int32_t DRprofileSmooth(const int32_t* profile, int32_t length, int32_t window, int32_t* out);
double DRfuzzyTrapezoid(double v, double foot1, double shoulder1, double shoulder2, double foot2);

#endif
