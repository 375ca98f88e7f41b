#ifndef KORVEL_DR_BLEMISH_THRESHOLD_H
#define KORVEL_DR_BLEMISH_THRESHOLD_H

// The blemish detector's redness threshold, chosen from the valleys of the
// redness histogram over the skin, and the weights and mask it leads to.
// Redness values lie in 0..255.

#include "DRbitPlane.h"
#include "DRsettings.h"

#include <cstdint>

// No threshold: nothing counts as a blemish.
constexpr int32_t kDRnoBlemishThreshold = 256;

// Writes threshold and upper value to the outputs and into the record's
// lowBlemThreshold and highBlemThreshold; both are 256 when none was found.
// The work planes are of the value plane's size.
int32_t DRblemishThreshold(DRblemishSettings* settings, const int16_t* values, const DRbitPlane* skin,
                           DRbitPlane* work1, DRbitPlane* work2, int32_t width, int32_t height, int32_t* threshold,
                           int32_t* upper);
int32_t DRweightMap(const int16_t* values, const DRbitPlane* skin, int32_t width, int32_t height, int32_t top,
                    int32_t threshold, int32_t upper, int16_t* weights, int32_t* count);
int32_t DRmaskFromWeights(const int16_t* weights, const DRbitPlane* skin, DRbitPlane* target);

#endif
