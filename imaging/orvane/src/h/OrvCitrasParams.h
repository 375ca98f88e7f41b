// The settings of the Citras capability: its parameter file's record, the
// byte image the cache keeps (24 bytes, the reserved bytes included) and
// what its operand carries to the block-average tone operation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>

#include "OrvFieldVisitor.h"

struct OrvCitrasParams {
  static constexpr std::uint32_t kByteSize = 24;

  void fields(OrvFieldVisitor &visitor) {
    visitor.f64(101, sigma);
    visitor.i16(102, blockSize);
    visitor.character(103, minAvoidance);
    visitor.i16(104, maxGradient);
    visitor.i16(105, lowGradientThreshold);
    visitor.i16(106, highGradientThreshold);
    visitor.i16(107, minValue);
    visitor.i16(108, maxValue);
  }

  double sigma = 8.25;
  std::int16_t blockSize = 8;
  std::uint8_t minAvoidance = 70;
  std::int16_t maxGradient = 4095;
  std::int16_t lowGradientThreshold = -1;
  std::int16_t highGradientThreshold = -1;
  std::int16_t minValue = 0;
  std::int16_t maxValue = 4095;
};

static_assert(sizeof(OrvCitrasParams) == OrvCitrasParams::kByteSize, "24 bytes");
static_assert(offsetof(OrvCitrasParams, blockSize) == 8, "blockSize at 8");
static_assert(offsetof(OrvCitrasParams, minAvoidance) == 10, "minAvoidance at 10");
static_assert(offsetof(OrvCitrasParams, maxGradient) == 12, "maxGradient at 12");
static_assert(offsetof(OrvCitrasParams, lowGradientThreshold) == 14, "lowGradientThreshold at 14");
static_assert(offsetof(OrvCitrasParams, highGradientThreshold) == 16, "highGradientThreshold at 16");
static_assert(offsetof(OrvCitrasParams, minValue) == 18, "minValue at 18");
static_assert(offsetof(OrvCitrasParams, maxValue) == 20, "maxValue at 20");

// "OrvCitrasParams:" and one "  <field> = <value>" line a field.
std::ostream &operator<<(std::ostream &stream, const OrvCitrasParams &params);
