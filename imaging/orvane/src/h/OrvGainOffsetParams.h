// The gain and offset settings that their operand carries.
#pragma once

#include <cstdint>

#include "OrvFieldVisitor.h"

struct OrvGainOffsetParams {
  void fields(OrvFieldVisitor &visitor) {
    visitor.f64(100, m_blackOffsetPercent);
    visitor.f64(101, m_whiteOffsetPercent);
    visitor.f64(102, m_shadowAndHighlightPercent);
    visitor.i16(103, m_shadowThreshold);
    visitor.i16(104, m_highlightThreshold);
    visitor.i16(105, m_blackOffsetMethod);
    visitor.i16(106, m_whiteOffsetMethod);
    visitor.i16(107, m_shadowHighlightMethod);
    visitor.byte(108, m_bApplyFilter);
  }

  double m_blackOffsetPercent = 0;
  double m_whiteOffsetPercent = 0;
  double m_shadowAndHighlightPercent = 0;
  std::int16_t m_shadowThreshold = 0;
  std::int16_t m_highlightThreshold = 0;
  std::int16_t m_blackOffsetMethod = 0;
  std::int16_t m_whiteOffsetMethod = 0;
  std::int16_t m_shadowHighlightMethod = 0;
  std::uint8_t m_bApplyFilter = 0;
};
