// The gain and offset settings: black and white offsets, shadow and
// highlight handling.
#pragma once

#include <cstdint>

#include "OrvFieldVisitor.h"

struct OrvGainOffsetParams {
  // The record's share of the parameter file's byte image.
  static constexpr std::uint32_t kByteSize = 40;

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
  // Each field with its file key, its name in the dump and its offset in
  // the byte image.
  template <class Field>
  void keyed(Field &&field) {
    field("BLACK_OFFSET_PERCENT", "m_blackOffsetPercent", 0, m_blackOffsetPercent);
    field("WHITE_OFFSET_PERCENT", "m_whiteOffsetPercent", 8, m_whiteOffsetPercent);
    field("SHADOW_AND_HIGHLIGHT_PERCENT", "m_shadowAndHighlightPercent", 16, m_shadowAndHighlightPercent);
    field("SHADOW_THRESHOLD", "m_shadowThreshold", 24, m_shadowThreshold);
    field("HIGHLIGHT_THRESHOLD", "m_highlightThreshold", 26, m_highlightThreshold);
    field("BLACK_OFFSET_METHOD", "m_blackOffsetMethod", 28, m_blackOffsetMethod);
    field("WHITE_OFFSET_METHOD", "m_whiteOffsetMethod", 30, m_whiteOffsetMethod);
    field("SHADOW_HIGHLIGHT_METHOD", "m_shadowHighlightMethod", 32, m_shadowHighlightMethod);
    field("APPLY_FILTER", "m_bApplyFilter", 34, m_bApplyFilter);
  }

  double m_blackOffsetPercent = 0.08;
  double m_whiteOffsetPercent = 0.1;
  double m_shadowAndHighlightPercent = 0.06;
  std::int16_t m_shadowThreshold = 5;
  std::int16_t m_highlightThreshold = 250;
  std::int16_t m_blackOffsetMethod = 0;
  std::int16_t m_whiteOffsetMethod = 1;
  std::int16_t m_shadowHighlightMethod = 0;
  // 0 or 1.
  std::uint8_t m_bApplyFilter = 1;
};
