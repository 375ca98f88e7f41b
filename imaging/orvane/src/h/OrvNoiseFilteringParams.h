// The noise-filtering settings that its operand carries.
#pragma once

#include "OrvFieldVisitor.h"

struct OrvNoiseFilteringParams {
  void fields(OrvFieldVisitor &visitor) {
    visitor.f32(100, m_coringLevel);
    visitor.f32(101, m_boost);
    visitor.f32(102, m_filterSize);
  }

  float m_coringLevel = 0;
  float m_boost = 0;
  float m_filterSize = 0;
};
