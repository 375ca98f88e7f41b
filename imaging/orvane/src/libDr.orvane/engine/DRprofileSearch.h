#ifndef KORVEL_DR_PROFILE_SEARCH_H
#define KORVEL_DR_PROFILE_SEARCH_H

// Searches over histograms and projection profiles (arrays of signed 32-bit
// counts), the profile smoother and the trapezoid membership function. A
// position argument is an in/out bin number; -1 means nothing was found.

#include <cstdint>

int32_t DRhistogramArgMax(const int32_t* histogram, int32_t bins, int32_t first, int32_t last, int32_t* out);
int32_t DRhistogramNextAbove(const int32_t* histogram, int32_t bins, int32_t level, int32_t* position);
int32_t DRhistogramNextBelow(const int32_t* histogram, int32_t bins, int32_t level, int32_t* position);
int32_t DRhistogramBackBelow(const int32_t* histogram, int32_t bins, int32_t level, int32_t* position);
int32_t DRhistogramNextPeak(const int32_t* histogram, int32_t bins, int32_t* position);
int32_t DRhistogramNextValley(const int32_t* histogram, int32_t bins, int32_t* position);
int32_t DRhistogramPrevPeak(const int32_t* histogram, int32_t bins, int32_t* position);
int32_t DRhistogramPrevValley(const int32_t* histogram, int32_t bins, int32_t* position);
int32_t DRprofileSmooth(const int32_t* profile, int32_t length, int32_t window, int32_t* out);
double DRfuzzyTrapezoid(double v, double foot1, double shoulder1, double shoulder2, double foot2);

#endif
