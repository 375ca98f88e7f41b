// The three settings of the noise-filtering (coring) operation: coring
// level, boost and filter size, as its parameter file, its capability and
// its operand carry them.
#pragma once

#include <cstdint>

#include "OrvFieldVisitor.h"

struct OrvNoiseFilteringParams {
  // The record's share of the parameter file's byte image.
  static constexpr std::uint32_t kByteSize = 12;

  void fields(OrvFieldVisitor &visitor) {
    visitor.f32(100, m_coringLevel);
    visitor.f32(101, m_boost);
    visitor.f32(102, m_filterSize);
  }
  // Each field with its file key, its name in the dump and its offset in
  // the byte image.
  template <class Field>
  void keyed(Field &&field) {
    field("CORING_LEVEL", "m_coringLevel", 0, m_coringLevel);
    field("BOOST", "m_boost", 4, m_boost);
    field("FILTER_SIZE", "m_filterSize", 8, m_filterSize);
  }

  float m_coringLevel = 43.75f;
  float m_boost = 5.0f;
  float m_filterSize = 20.0f;
};
static_assert(sizeof(float) * 3 == OrvNoiseFilteringParams::kByteSize, "three 32-bit floats");
