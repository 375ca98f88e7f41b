// The settings of the Shasta tone-scale generator, with their defaults, as
// its operand carries them (tags 98 to 164, the pedestal filter's at 170
// to 177).
#pragma once

#include <cstdint>
#include <string>

#include "OrvFieldVisitor.h"
#include "PfdParams.h"

struct ShastaParams {
  void fields(OrvFieldVisitor &visitor) {
    visitor.text(98, key);
    visitor.text(99, version);
    visitor.i32(101, metricGray);
    visitor.i32(102, black);
    visitor.i32(103, white);
    visitor.f64(104, codeValuesPerButton);
    visitor.i32(105, minValue);
    visitor.i32(106, maxValue);
    visitor.i32(107, analysisImageDim);
    double *const curve[] = {&rowPortion,
                             &colPortion,
                             &extShadowPercent,
                             &shadowPercent,
                             &highlightPercent,
                             &extHighlightPercent,
                             &highlightDiffMult,
                             &highlightDiffLimit,
                             &blackButtons,
                             &extShadowButtons,
                             &shadowButtons,
                             &highlightButtons,
                             &extHighlightButtons,
                             &blackAggr,
                             &extShadowAggr,
                             &shadowAggr,
                             &highlightAggr,
                             &extHighlightAggr,
                             &shadowExpScale,
                             &highlightExpScale,
                             &shadowMaxExpSlope,
                             &highlightMaxExpSlope,
                             &shadowCompBlend,
                             &highlightCompBlend,
                             &shadowExpBlend,
                             &highlightExpBlend,
                             &shadowTransitionRatio,
                             &highlightTransitionRatio,
                             &shadowExpSatFactor,
                             &shadowCompSatFactor,
                             &highlightExpSatFactor,
                             &highlightCompSatFactor,
                             &satSmoothingWidth,
                             &shadowDesatDim,
                             &shadowMinDesat,
                             &shadowDesatLumAdj,
                             &shadowDesatBlend,
                             &shadowExpTxtFactor,
                             &shadowCompTxtFactor,
                             &highlightExpTxtFactor,
                             &highlightCompTxtFactor,
                             &txtSmoothingWidth,
                             &txtAmpLimit};
    for (std::int32_t i = 0; i < 43; ++i) visitor.f64(108 + i, *curve[i]);
    visitor.i32(151, filterPolicy);
    double *const noise[] = {&blackNoiseSigmaMult, &blackNoiseSuppStops, &blackNoiseStdDev, &minBlackOffset,
                             &maxWhiteOffset,      &maxExpDelta,         &maxCompDelta};
    for (std::int32_t i = 0; i < 7; ++i) visitor.f64(152 + i, *noise[i]);
    visitor.boolean(159, bUseWhitePtCompression);
    visitor.f64(160, whiteSatLowerLimit);
    visitor.f64(161, whiteSatUpperLimit);
    visitor.f64(162, blackPointRatio);
    visitor.f64(163, shadowDeltaGain);
    visitor.f64(164, highlightDeltaGain);
    pfd.fields(visitor, 170);
  }

  std::string key;
  std::string version;
  std::int32_t metricGray = 1550;
  std::int32_t black = 600;
  std::int32_t white = 2358;
  double codeValuesPerButton = 82.0;
  std::int32_t minValue = 0;
  std::int32_t maxValue = 4095;
  std::int32_t analysisImageDim = 24;
  double rowPortion = 0.75;
  double colPortion = 0.75;
  double extShadowPercent = 0.1;
  double shadowPercent = 1.0;
  double highlightPercent = 99.0;
  double extHighlightPercent = 99.9;
  double highlightDiffMult = 3.0;
  double highlightDiffLimit = 4.0;
  double blackButtons = 15.598;
  double extShadowButtons = 15.6;
  double shadowButtons = 8.0;
  double highlightButtons = 3.47;
  double extHighlightButtons = 8.15;
  double blackAggr = 1.0;
  double extShadowAggr = 1.0;
  double shadowAggr = 1.0;
  double highlightAggr = 1.0;
  double extHighlightAggr = 1.0;
  double shadowExpScale = 0.5;
  double highlightExpScale = 0.5;
  double shadowMaxExpSlope = 0;
  double highlightMaxExpSlope = 0;
  double shadowCompBlend = 0.5;
  double highlightCompBlend = 0.5;
  double shadowExpBlend = 0.5;
  double highlightExpBlend = 0.5;
  double shadowTransitionRatio = 0.5;
  double highlightTransitionRatio = 0.5;
  double shadowExpSatFactor = 0.5;
  double shadowCompSatFactor = 0.5;
  double highlightExpSatFactor = 0.65;
  double highlightCompSatFactor = 0;
  double satSmoothingWidth = 1.3;
  double shadowDesatDim = 0;
  double shadowMinDesat = 1.0;
  double shadowDesatLumAdj = 1.0;
  double shadowDesatBlend = 0.5;
  double shadowExpTxtFactor = 1.0;
  double shadowCompTxtFactor = 0;
  double highlightExpTxtFactor = 0.25;
  double highlightCompTxtFactor = 0;
  double txtSmoothingWidth = 1.0;
  double txtAmpLimit = 2.0;
  std::int32_t filterPolicy = 1;
  double blackNoiseSigmaMult = 2.0;
  double blackNoiseSuppStops = 2.0;
  double blackNoiseStdDev = 1.0;
  double minBlackOffset = 1.0;
  double maxWhiteOffset = 5.0;
  double maxExpDelta = 4.0;
  double maxCompDelta = 4.0;
  bool bUseWhitePtCompression = true;
  double whiteSatLowerLimit = 1.0;
  double whiteSatUpperLimit = 2.0;
  double blackPointRatio = 1.0;
  double shadowDeltaGain = 1.0;
  double highlightDeltaGain = 1.0;
  PfdParams pfd;
};
