#ifndef KORVEL_DR_CLASSIFY_H
#define KORVEL_DR_CLASSIFY_H

// Turning difference and contrast images into defect masks: spread
// statistics, thresholds around the middle of the sample range, and the
// classifiers. Classifiers only set pixels; the caller clears the plane.

#include "DRbitPlane.h"

#include <cstdint>

// x, y, width, height of the part of the image a call looks at.
struct DRclassRect {
  int32_t x, y, width, height;
};

// Middle (or low) bounds of bands 0..2, then threshold (or high) bounds.
struct DRbandLimits {
  int16_t middle[3];
  int16_t threshold[3];
};

int32_t DRmean(const double* values, int32_t count, double* out);
int32_t DRstdDev(const double* values, int32_t count, double* out);
int32_t DRbandSigma(const int16_t* image, int32_t width, int32_t height, const DRclassRect* rect, double* out0,
                    double* out1, double* out2);
int32_t DRsigmaThresholds(const int16_t* image, int32_t width, int32_t height, const DRclassRect* rect, int32_t level,
                          double k0, double k1, double k2, int32_t light, DRbandLimits* out);
int32_t DRclassifyInRange(const int16_t* image, int32_t width, int32_t height, const DRbandLimits* limits,
                          DRbitPlane* plane);
int32_t DRclassifyDark(const int16_t* image, int32_t width, int32_t height, const DRclassRect* rect,
                       const DRbandLimits* limits, DRbitPlane* plane);
int32_t DRclassifyLight(const int16_t* image, int32_t width, int32_t height, const DRclassRect* rect,
                        const DRbandLimits* limits, DRbitPlane* plane);
int32_t DRclassifyAnyAbove(const int16_t* image, int32_t width, int32_t height, const int16_t* bounds,
                           DRbitPlane* plane);
int32_t DRlocalContrastDetect(const int16_t* image, int32_t width, int32_t height, int16_t markValue, int32_t flags,
                              int32_t darkLevel, int32_t lightLevel, int32_t darkRatio, int32_t lightRatio,
                              int32_t window, int16_t* target);

#endif
