// The black-printing settings that its operand carries.
#pragma once

#include <cstdint>

#include "OrvFieldVisitor.h"

struct OrvBlackPrintingParams {
  void fields(OrvFieldVisitor &visitor) {
    visitor.f64(100, m_lumaThreshold);
    visitor.i16(101, m_lumaThresholdMax);
    visitor.f64(102, m_chromaThreshold);
    visitor.i16(103, m_chromaThresholdMax);
    visitor.f64(104, m_ratio);
  }

  double m_lumaThreshold = 0;
  std::int16_t m_lumaThresholdMax = 0;
  double m_chromaThreshold = 0;
  std::int16_t m_chromaThresholdMax = 0;
  double m_ratio = 0;
};
