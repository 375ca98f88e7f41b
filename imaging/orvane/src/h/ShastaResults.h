// What the Shasta tone-scale generator found for a scene and the tables it
// built, as its operand carries them (tags 201 to 257).
#pragma once

#include <cstdint>
#include <vector>

#include "OrvFieldVisitor.h"

struct ShastaResults {
  void fields(OrvFieldVisitor &visitor) {
    std::int32_t *const points[] = {&neutralBalance,      &black,
                                    &noisyBlack,          &white,
                                    &blackPos,            &extShadowPos,
                                    &shadowPos,           &highlightPos,
                                    &extHighlightPos,     &avgCumExtShadowPt,
                                    &avgCumExtHighlightPt, &samCumExtShadowPt,
                                    &samCumExtHighlightPt, &cumExtShadowPt,
                                    &cumShadowPt,         &cumHighlightPt,
                                    &cumExtHighlightPt,   &extShadowIn,
                                    &shadowIn,            &highlightIn,
                                    &extHighlightIn};
    for (std::int32_t i = 0; i < 21; ++i) visitor.i32(201 + i, *points[i]);
    visitor.f64(222, dynamicRange);
    visitor.f64(223, whiteGm);
    visitor.f64(224, whiteIll);
    visitor.f64(225, whiteSat);
    std::int32_t *const aims[] = {&blackAim, &extShadowAim, &shadowAim, &highlightAim, &extHighlightAim};
    for (std::int32_t i = 0; i < 5; ++i) visitor.i32(226 + i, *aims[i]);
    double *const curve[] = {&whitePointRatio, &extShadowSlope, &shadowSlope,    &highlightSlope,   &extHighlightSlope,
                             &extShadowDelta,  &shadowDelta,    &highlightDelta, &extHighlightDelta};
    for (std::int32_t i = 0; i < 9; ++i) visitor.f64(231 + i, *curve[i]);
    visitor.boolean(240, bFilterOn);
    visitor.boolean(241, bAstOn);
    visitor.boolean(242, bAtaOn);
    visitor.i32Array(250, avgHistogram);
    visitor.i32Array(251, samHistogram);
    visitor.i32Array(252, toneLut);
    visitor.i32Array(253, blackNoiseLut);
    visitor.f64Array(254, shadowDesatLut);
    visitor.f64Array(255, slopeLut);
    visitor.f64Array(256, astLut);
    visitor.f64Array(257, ataLut);
  }

  std::int32_t neutralBalance = 0;
  std::int32_t black = 0;
  std::int32_t noisyBlack = 0;
  std::int32_t white = 0;
  std::int32_t blackPos = 0;
  std::int32_t extShadowPos = 0;
  std::int32_t shadowPos = 0;
  std::int32_t highlightPos = 0;
  std::int32_t extHighlightPos = 0;
  std::int32_t avgCumExtShadowPt = 0;
  std::int32_t avgCumExtHighlightPt = 0;
  std::int32_t samCumExtShadowPt = 0;
  std::int32_t samCumExtHighlightPt = 0;
  std::int32_t cumExtShadowPt = 0;
  std::int32_t cumShadowPt = 0;
  std::int32_t cumHighlightPt = 0;
  std::int32_t cumExtHighlightPt = 0;
  std::int32_t extShadowIn = 0;
  std::int32_t shadowIn = 0;
  std::int32_t highlightIn = 0;
  std::int32_t extHighlightIn = 0;
  double dynamicRange = 0;
  double whiteGm = 0;
  double whiteIll = 0;
  double whiteSat = 0;
  std::int32_t blackAim = 0;
  std::int32_t extShadowAim = 0;
  std::int32_t shadowAim = 0;
  std::int32_t highlightAim = 0;
  std::int32_t extHighlightAim = 0;
  double whitePointRatio = 0;
  double extShadowSlope = 0;
  double shadowSlope = 0;
  double highlightSlope = 0;
  double extHighlightSlope = 0;
  double extShadowDelta = 0;
  double shadowDelta = 0;
  double highlightDelta = 0;
  double extHighlightDelta = 0;
  bool bFilterOn = false;
  bool bAstOn = false;
  bool bAtaOn = false;
  std::vector<std::int32_t> avgHistogram;
  std::vector<std::int32_t> samHistogram;
  std::vector<std::int32_t> toneLut;
  std::vector<std::int32_t> blackNoiseLut;
  std::vector<double> shadowDesatLut;
  std::vector<double> slopeLut;
  std::vector<double> astLut;
  std::vector<double> ataLut;
};
