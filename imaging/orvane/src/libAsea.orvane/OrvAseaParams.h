// The settings of Asea: the block-average operation's blur and gradient
// limits, where its colour tables ramp (a grey, a neutral button and the
// front and back selections in buttons), and the optional flare and
// contrast adjustments. A plain record of 120 bytes whose byte image is the
// record itself, gaps included; the tag form lists its fields once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>

#include "OrvFieldVisitor.h"

struct OrvAseaParams {
  static constexpr std::uint32_t kByteSize = 120;

  void fields(OrvFieldVisitor &visitor) {
    visitor.f64(101, sigma);
    visitor.i16(102, blockSize);
    visitor.character(103, minAvoidance);
    visitor.i16(104, maxGradient);
    visitor.i16(105, lowGradientThreshold);
    visitor.i16(106, highGradientThreshold);
    visitor.i16(107, minValue);
    visitor.i16(108, maxValue);
    visitor.f64(109, gray);
    visitor.f64(110, neutralButton);
    visitor.f64(111, range);
    visitor.f64(112, zeta);
    visitor.f64(113, delta);
    visitor.f64(114, minDelta);
    visitor.f64(115, deltaFactor);
    visitor.f64(116, contrastAdjustValue);
    visitor.i16(117, contrastAdjustment);
    visitor.f64(118, flareAdjustValue);
    visitor.i16(119, flareAdjustment);
    visitor.f32(120, cornerAdjustValue);
    visitor.i16(121, cornerAdjustment);
    visitor.i16(122, frontSelection);
    visitor.i16(123, backSelection);
  }

  double sigma = 8.25;
  std::int16_t blockSize = 8;
  std::uint8_t minAvoidance = 70;
  std::int16_t maxGradient = 4095;
  std::int16_t lowGradientThreshold = -1;
  std::int16_t highGradientThreshold = -1;
  std::int16_t minValue = 0;
  std::int16_t maxValue = 4095;
  double gray = 1520.0;
  double neutralButton = 75.0;
  double range = 8.0;
  double zeta = 3.5;
  double delta = 5.0;
  double minDelta = 0.01;
  double deltaFactor = 1.0;
  double contrastAdjustValue = 0.1;
  std::int16_t contrastAdjustment = 0;
  double flareAdjustValue = 0.25;
  std::int16_t flareAdjustment = 0;
  float cornerAdjustValue = 0.25f;
  std::int16_t cornerAdjustment = 0;
  // Which buttons below the middle the ramp's top and bottom lie; a fresh
  // record puts both at the middle, which gives tables of zeros.
  std::int16_t frontSelection = 0;
  std::int16_t backSelection = 0;
};

// The byte image is this layout on both builds.
static_assert(sizeof(OrvAseaParams) == OrvAseaParams::kByteSize, "120 bytes");
static_assert(offsetof(OrvAseaParams, blockSize) == 8, "blockSize at 8");
static_assert(offsetof(OrvAseaParams, minAvoidance) == 10, "minAvoidance at 10");
static_assert(offsetof(OrvAseaParams, maxGradient) == 12, "maxGradient at 12");
static_assert(offsetof(OrvAseaParams, maxValue) == 20, "maxValue at 20");
static_assert(offsetof(OrvAseaParams, gray) == 24, "gray at 24");
static_assert(offsetof(OrvAseaParams, contrastAdjustValue) == 80, "contrastAdjustValue at 80");
static_assert(offsetof(OrvAseaParams, contrastAdjustment) == 88, "contrastAdjustment at 88");
static_assert(offsetof(OrvAseaParams, flareAdjustValue) == 96, "flareAdjustValue at 96");
static_assert(offsetof(OrvAseaParams, flareAdjustment) == 104, "flareAdjustment at 104");
static_assert(offsetof(OrvAseaParams, cornerAdjustValue) == 108, "cornerAdjustValue at 108");
static_assert(offsetof(OrvAseaParams, cornerAdjustment) == 112, "cornerAdjustment at 112");
static_assert(offsetof(OrvAseaParams, backSelection) == 116, "backSelection at 116");

// "# OrvAseaParams:" and one "  <field> = <value>" line a field.
std::ostream &operator<<(std::ostream &stream, const OrvAseaParams &params);
