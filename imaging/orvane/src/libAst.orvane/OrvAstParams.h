// The settings of the Ast capability: how the local slope of the final tone
// table is measured, clamped and quantised, and the response curve that
// turns it into a colour gain. A record of 32 bytes that is also the byte
// image of its parameter file; the two bytes after maxValue are carried
// unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>

#include "OrvFieldVisitor.h"

struct OrvAstParams {
  static constexpr std::uint32_t kByteSize = 32;

  // The number (1 to 6) of the first rule broken, 0 when all hold. Besides
  // the rules of each field, a table too small for the slope measurement
  // (maxValue + 1 < 2 slopeDelta + 1) breaks rule 3 and a slopeFactor of 0
  // rule 6, since either leaves the gains undefined; a value that is not a
  // number breaks its field's rule.
  std::int32_t firstBrokenRule() const;

  // Tags 101 to 108 of the implementation's tagged form.
  void fields(OrvFieldVisitor &visitor) {
    visitor.i16(101, maxValue);
    visitor.f32(102, nominalSlope);
    visitor.i32(103, slopeDelta);
    visitor.f32(104, minSlope);
    visitor.f32(105, maxSlope);
    visitor.f32(106, lowSlopeResponse);
    visitor.f32(107, highSlopeResponse);
    visitor.f32(108, slopeFactor);
  }

  std::int16_t maxValue = 4095;
  std::uint8_t reserved[2] = {0, 0};
  float nominalSlope = 1.0f;
  std::int32_t slopeDelta = 10;
  float minSlope = -8.0f;
  float maxSlope = 8.0f;
  float lowSlopeResponse = 0.5f;
  float highSlopeResponse = 0.5f;
  float slopeFactor = 500.0f;
};

static_assert(sizeof(OrvAstParams) == OrvAstParams::kByteSize, "32 bytes");
static_assert(offsetof(OrvAstParams, nominalSlope) == 4, "nominalSlope at 4");
static_assert(offsetof(OrvAstParams, slopeDelta) == 8, "slopeDelta at 8");
static_assert(offsetof(OrvAstParams, minSlope) == 12, "minSlope at 12");
static_assert(offsetof(OrvAstParams, maxSlope) == 16, "maxSlope at 16");
static_assert(offsetof(OrvAstParams, lowSlopeResponse) == 20, "lowSlopeResponse at 20");
static_assert(offsetof(OrvAstParams, highSlopeResponse) == 24, "highSlopeResponse at 24");
static_assert(offsetof(OrvAstParams, slopeFactor) == 28, "slopeFactor at 28");

// "OrvAstParams" and one "  <field> = <value>" line a field.
std::ostream &operator<<(std::ostream &stream, const OrvAstParams &params);
