#ifndef KORVEL_DR_RED_EYE_FRONT_END_H
#define KORVEL_DR_RED_EYE_FRONT_END_H

// Defect type 1: red pupils near a clicked point or inside a rectangle,
// taken to grey by the fix.

#include "DRcontext.h"

extern const DRcallbacks DRredEyeCallbacks;

// The record keeps the search window as a half side (as the parameter files
// store it), while tuning takes the full side: this is the side to tune with
// so that the record's half side comes back unchanged.
int32_t DRredEyeSearchSide(const DRredEyeSettings* settings);

// Tags of the red-eye settings.
constexpr int32_t kDRredEyeTagType = 0x2101;
constexpr int32_t kDRredEyeTagRedRatio = 0x2202;
constexpr int32_t kDRredEyeTagNumEyes = 0x2103;
constexpr int32_t kDRredEyeTagIgnoreShape = 0x2104;
constexpr int32_t kDRredEyeTagModifyArea = 0x2105;
constexpr int32_t kDRredEyeTagSearchSide = 0x2106;
constexpr int32_t kDRredEyeTagCenterWeight = 0x2107;
constexpr int32_t kDRredEyeTagCalcRatio = 0x2108;
constexpr int32_t kDRredEyeTagBodyLightness = 0x2209;
constexpr int32_t kDRredEyeTagBorderLightness = 0x220A;

#endif
