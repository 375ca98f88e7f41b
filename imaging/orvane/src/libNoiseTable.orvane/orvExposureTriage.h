// The exposure triage of the noise reductions: a scene is reduced when
// its exposure in stops lies inside the high window (minHigh, maxHigh) or
// the low window (maxLow, minLow) (both open), when the caller forces it,
// or when the scene context's 1100-byte "aid" record holds 3 in its 32-bit
// word at byte 268.
#pragma once

#include "OrvSceneContext.h"

struct OrvExposureWindows {
  float minHighStopExposure;
  float maxHighStopExposure;
  float minLowStopExposure;
  float maxLowStopExposure;
};

bool orvExposureTriage(const OrvSceneContextPtr &context, const OrvExposureWindows &windows, float stopExposure,
                       bool force);
