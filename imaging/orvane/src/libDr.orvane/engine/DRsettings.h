#ifndef KORVEL_DR_SETTINGS_H
#define KORVEL_DR_SETTINGS_H

// The settings records of the five defect types. Each record is at once the
// engine's settings, the byte image that the parameter-file cache stores and
// spills to disk, and the block the defect operands carry, so every offset
// and size below is fixed in both builds.
//
// The member names are those of the stored records (they are also the labels
// of the record print). The engine's front ends speak of some fields under
// other names; the mapping is kept beside each record.

#include <cstddef>
#include <cstdint>

// Dust, 56 bytes. Engine names: type = dustType, darkStdDev = darkStddev,
// lightStdDev = lightStddev, nErosionPixels = erosionQuorum,
// naveNum = averagePixels.
struct DRdustSettings {
  int32_t type;
  int32_t darkThreshold;
  int32_t lightThreshold;
  int32_t darkAdaptation;
  int32_t lightAdaptation;
  int32_t filterSize;
  float avgRatio;
  float darkStdDev;
  float lightStdDev;
  int32_t dilationFactor;
  int32_t erosionWidth;
  int32_t erosionHeight;
  int32_t nErosionPixels;
  int32_t naveNum;
};

// Red eye, 52 bytes. Engine names: numberOfEyes = numEyes,
// centerWt = centerWeight, area = calcRatioPercent, calcRatio =
// calcRatioValue, detSearchSize = searchHalfSize, fixSearchSize =
// fixSearchHalfSize, adjRedRatio = effectiveRedRatio.
struct DRredEyeSettings {
  int32_t type;
  float redRatio;
  int32_t numberOfEyes;
  int32_t ignoreShape;
  int32_t modifyAreaPercent;
  int32_t centerWt;
  int32_t area;
  float calcRatio;
  int32_t detSearchSize;
  float bodyLightnessFactor;
  float borderLightnessFactor;
  int32_t fixSearchSize;
  float adjRedRatio;
};

// Scratch, 72 bytes. Engine names: type = kind, stdDev = stddev,
// stdDevLo = stddevLow, stdDevHi = stddevHigh, nErosionPixels =
// erosionQuorum.
struct DRscratchSettings {
  int32_t type;
  float angle;
  int32_t thickness;
  int32_t length;
  float stdDev;
  float stdDevLo;
  float stdDevHi;
  int32_t dilationFactor;
  int32_t darkThreshold;
  int32_t lightThreshold;
  int32_t darkAdaptation;
  int32_t lightAdaptation;
  int32_t filterSize;
  float avgRatio;
  int32_t fixMode;
  int32_t erosionWidth;
  int32_t erosionHeight;
  int32_t nErosionPixels;
};

// Blemish, 104 bytes. Engine names: nErosionPixels = erosionQuorum,
// aggression = sensitivity, maxBlemMode = peakCap, fomWeight = peakWeight,
// lowBlemScore / lowMidBlemScore / highMidBlemScore / highBlemScore =
// trapezoidStart / trapezoidRise / trapezoidFall / trapezoidEnd,
// nonBlemAreaPct = percentile, minBndPct = borderPercent, minBndPixels =
// borderMin, nonBlemBndPct = borderPercentile, maxErosions = erosionBudget,
// blemThresholdDelta = upperOffset, lowBlemThreshold = threshold,
// highBlemThreshold = upperValue.
struct DRblemishSettings {
  int32_t lowSkinHue;
  int32_t lowSkinLightness;
  int32_t lowSkinSaturation;
  int32_t highSkinHue;
  int32_t highSkinLightness;
  int32_t highSkinSaturation;
  int32_t dilationFactor;
  int32_t erosionWidth;
  int32_t erosionHeight;
  int32_t nErosionPixels;
  int32_t aggression;
  int32_t maxBlemMode;
  double fomWeight;
  int32_t lowBlemScore;
  int32_t lowMidBlemScore;
  int32_t highMidBlemScore;
  int32_t highBlemScore;
  int32_t nonBlemAreaPct;
  int32_t minBndPct;
  int32_t minBndPixels;
  int32_t nonBlemBndPct;
  int32_t maxErosions;
  int32_t blemThresholdDelta;
  int32_t lowBlemThreshold;
  int32_t highBlemThreshold;
};

// Date, 136 bytes. Engine names: color = colour, nErosionPixels =
// erosionQuorum, kernelWidth / kernelHeight = backgroundWidth /
// backgroundHeight, threshold = startThreshold, thresholdAdjFactor =
// thresholdDecay, histSmoothDim = minProfileWindow, padding = reserved,
// edgeFactor = profileMarginRatio, minModeCountFactor = minPeakRatio,
// heightSlopFactor = charHeightRatio, minHeightFactor = defaultHeightRatio,
// stringWidthRatio = bandEdgeRatio, widthSlopFactor = stringWidthRatio,
// minWidthFactor = defaultWidthRatio, charHeightRatio = runPeakRatio.
struct DRdateSettings {
  int32_t detectMode;
  int32_t color;
  int32_t orientation;
  int32_t charHeight;
  int32_t stringWidth;
  int32_t aggression;
  int32_t dilationFactor;
  int32_t fixMode;
  int32_t erosionWidth;
  int32_t erosionHeight;
  int32_t nErosionPixels;
  int32_t kernelWidth;
  int32_t kernelHeight;
  int32_t threshold;
  double thresholdAdjFactor;
  int32_t histSmoothDim;
  // Written as zero; the i686 runtime would otherwise pack the next double
  // straight behind the integer.
  int32_t padding;
  double edgeFactor;
  double minModeCountFactor;
  double heightSlopFactor;
  double minHeightFactor;
  double stringWidthRatio;
  double widthSlopFactor;
  double minWidthFactor;
  double charHeightRatio;
};

static_assert(sizeof(DRdustSettings) == 56, "dust record size");
static_assert(offsetof(DRdustSettings, darkThreshold) == 4 && offsetof(DRdustSettings, lightThreshold) == 8 &&
                  offsetof(DRdustSettings, darkAdaptation) == 12 && offsetof(DRdustSettings, lightAdaptation) == 16 &&
                  offsetof(DRdustSettings, filterSize) == 20 && offsetof(DRdustSettings, avgRatio) == 24 &&
                  offsetof(DRdustSettings, darkStdDev) == 28 && offsetof(DRdustSettings, lightStdDev) == 32 &&
                  offsetof(DRdustSettings, dilationFactor) == 36 && offsetof(DRdustSettings, erosionWidth) == 40 &&
                  offsetof(DRdustSettings, erosionHeight) == 44 && offsetof(DRdustSettings, nErosionPixels) == 48 &&
                  offsetof(DRdustSettings, naveNum) == 52,
              "dust record offsets");

static_assert(sizeof(DRredEyeSettings) == 52, "red-eye record size");
static_assert(offsetof(DRredEyeSettings, redRatio) == 4 && offsetof(DRredEyeSettings, numberOfEyes) == 8 &&
                  offsetof(DRredEyeSettings, ignoreShape) == 12 && offsetof(DRredEyeSettings, modifyAreaPercent) == 16 &&
                  offsetof(DRredEyeSettings, centerWt) == 20 && offsetof(DRredEyeSettings, area) == 24 &&
                  offsetof(DRredEyeSettings, calcRatio) == 28 && offsetof(DRredEyeSettings, detSearchSize) == 32 &&
                  offsetof(DRredEyeSettings, bodyLightnessFactor) == 36 &&
                  offsetof(DRredEyeSettings, borderLightnessFactor) == 40 &&
                  offsetof(DRredEyeSettings, fixSearchSize) == 44 && offsetof(DRredEyeSettings, adjRedRatio) == 48,
              "red-eye record offsets");

static_assert(sizeof(DRscratchSettings) == 72, "scratch record size");
static_assert(offsetof(DRscratchSettings, angle) == 4 && offsetof(DRscratchSettings, thickness) == 8 &&
                  offsetof(DRscratchSettings, length) == 12 && offsetof(DRscratchSettings, stdDev) == 16 &&
                  offsetof(DRscratchSettings, stdDevLo) == 20 && offsetof(DRscratchSettings, stdDevHi) == 24 &&
                  offsetof(DRscratchSettings, dilationFactor) == 28 && offsetof(DRscratchSettings, darkThreshold) == 32 &&
                  offsetof(DRscratchSettings, lightThreshold) == 36 &&
                  offsetof(DRscratchSettings, darkAdaptation) == 40 &&
                  offsetof(DRscratchSettings, lightAdaptation) == 44 && offsetof(DRscratchSettings, filterSize) == 48 &&
                  offsetof(DRscratchSettings, avgRatio) == 52 && offsetof(DRscratchSettings, fixMode) == 56 &&
                  offsetof(DRscratchSettings, erosionWidth) == 60 && offsetof(DRscratchSettings, erosionHeight) == 64 &&
                  offsetof(DRscratchSettings, nErosionPixels) == 68,
              "scratch record offsets");

static_assert(sizeof(DRblemishSettings) == 104, "blemish record size");
static_assert(offsetof(DRblemishSettings, lowSkinLightness) == 4 &&
                  offsetof(DRblemishSettings, lowSkinSaturation) == 8 && offsetof(DRblemishSettings, highSkinHue) == 12 &&
                  offsetof(DRblemishSettings, highSkinLightness) == 16 &&
                  offsetof(DRblemishSettings, highSkinSaturation) == 20 &&
                  offsetof(DRblemishSettings, dilationFactor) == 24 && offsetof(DRblemishSettings, erosionWidth) == 28 &&
                  offsetof(DRblemishSettings, erosionHeight) == 32 && offsetof(DRblemishSettings, nErosionPixels) == 36 &&
                  offsetof(DRblemishSettings, aggression) == 40 && offsetof(DRblemishSettings, maxBlemMode) == 44 &&
                  offsetof(DRblemishSettings, fomWeight) == 48 && offsetof(DRblemishSettings, lowBlemScore) == 56 &&
                  offsetof(DRblemishSettings, lowMidBlemScore) == 60 &&
                  offsetof(DRblemishSettings, highMidBlemScore) == 64 &&
                  offsetof(DRblemishSettings, highBlemScore) == 68 && offsetof(DRblemishSettings, nonBlemAreaPct) == 72 &&
                  offsetof(DRblemishSettings, minBndPct) == 76 && offsetof(DRblemishSettings, minBndPixels) == 80 &&
                  offsetof(DRblemishSettings, nonBlemBndPct) == 84 && offsetof(DRblemishSettings, maxErosions) == 88 &&
                  offsetof(DRblemishSettings, blemThresholdDelta) == 92 &&
                  offsetof(DRblemishSettings, lowBlemThreshold) == 96 &&
                  offsetof(DRblemishSettings, highBlemThreshold) == 100,
              "blemish record offsets");

static_assert(sizeof(DRdateSettings) == 136, "date record size");
static_assert(offsetof(DRdateSettings, color) == 4 && offsetof(DRdateSettings, orientation) == 8 &&
                  offsetof(DRdateSettings, charHeight) == 12 && offsetof(DRdateSettings, stringWidth) == 16 &&
                  offsetof(DRdateSettings, aggression) == 20 && offsetof(DRdateSettings, dilationFactor) == 24 &&
                  offsetof(DRdateSettings, fixMode) == 28 && offsetof(DRdateSettings, erosionWidth) == 32 &&
                  offsetof(DRdateSettings, erosionHeight) == 36 && offsetof(DRdateSettings, nErosionPixels) == 40 &&
                  offsetof(DRdateSettings, kernelWidth) == 44 && offsetof(DRdateSettings, kernelHeight) == 48 &&
                  offsetof(DRdateSettings, threshold) == 52 && offsetof(DRdateSettings, thresholdAdjFactor) == 56 &&
                  offsetof(DRdateSettings, histSmoothDim) == 64 && offsetof(DRdateSettings, padding) == 68 &&
                  offsetof(DRdateSettings, edgeFactor) == 72 && offsetof(DRdateSettings, minModeCountFactor) == 80 &&
                  offsetof(DRdateSettings, heightSlopFactor) == 88 && offsetof(DRdateSettings, minHeightFactor) == 96 &&
                  offsetof(DRdateSettings, stringWidthRatio) == 104 && offsetof(DRdateSettings, widthSlopFactor) == 112 &&
                  offsetof(DRdateSettings, minWidthFactor) == 120 && offsetof(DRdateSettings, charHeightRatio) == 128,
              "date record offsets");

#endif
