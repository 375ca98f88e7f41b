// The premium paths' tone scale: Shasta's analysis triaged by the tone
// helper (recomputed with strategy 1, or slope-limited) and finished by the
// contrast analysis, with the images it reads and the tone settings of the
// scene. Each function stops at its first failure and lets no exception out.
#pragma once

#include <cstdint>

#include "DroskSmartPtr.h"
#include "OrvContrastAdjustCapability.h"
#include "OrvError.h"
#include "OrvImageData.h"
#include "OrvParameterPack.h"
#include "OrvScene.h"
#include "OrvShastaCapability.h"
#include "OrvShastaParams.h"
#include "OrvToneHelperCapability.h"

// "_OrvaneToneStrategy_" (2), "_OrvaneToneAggrSetting_" (50),
// "_OrvaneToneRecalculateLut_" (true) and "_OrvaneToneLimitLut_" (true),
// written only when all four could be read.
void getToneStrategy(OrvErrorPtr &error, const DroskSmartPtr<OrvSceneContext> *context, int *strategy,
                     int *aggrSetting, bool *recalculateLut, bool *limitLut);

// A one-band, band-interleaved 12-bit plane of the source's size, with a
// buffer of its own (releaseMemory).
void genFlarePlane(OrvErrorPtr &error, const OrvImageData &source, OrvImageData *plane);

// The block-average (A) and sampled (B) images of the source that Shasta
// reads. Each owns a copy of its samples (releaseMemory), so that they stay
// valid for as long as the caller keeps them.
void genShastaImages(OrvErrorPtr &error, const OrvImageData &source, const OrvShastaParams &params,
                     OrvImageData *imageA, OrvImageData *imageB);

// Runs Shasta on images A and B with the path's black (value1), noisy
// black (value2), white (value3) and flesh value (value5) around the
// selected parameter set's grey (value4 is not read), lets the tone
// helper's triage decide on a recomputation with strategy 1 or a slope
// limit, runs the contrast analysis on the result, hands the final table
// back to Shasta and sets its filter flag. The scene's own context is in
// place again on every way out.
void analyzeWithShastaTriage(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, std::int16_t value1,
                             std::int16_t value2, std::int32_t value3, float exposureLevel,
                             DroskSmartPtr<OrvShastaCapability> shasta, DroskSmartPtr<OrvToneHelperCapability> toneHelper,
                             DroskSmartPtr<OrvContrastAdjustCapability> contrast, const OrvImageData *analysisImage,
                             OrvImageData *imageA, OrvImageData *imageB, std::int32_t value4, std::int32_t value5);

// Renames the pack's last capability pack, and its first operand, from
// `oldLabel` to `newLabel`; any other last pack is left alone.
void changeLastLabel(OrvErrorPtr &error, DroskSmartPtr<OrvParameterPack> &pack, const char *oldLabel,
                     const char *newLabel);
