// The black-printing settings: luma and chroma thresholds and a ratio.
#pragma once

#include <cstdint>

#include "OrvFieldVisitor.h"

struct OrvBlackPrintingParams {
  // The record's share of the parameter file's byte image.
  static constexpr std::uint32_t kByteSize = 40;

  void fields(OrvFieldVisitor &visitor) {
    visitor.f64(100, m_lumaThreshold);
    visitor.i16(101, m_lumaThresholdMax);
    visitor.f64(102, m_chromaThreshold);
    visitor.i16(103, m_chromaThresholdMax);
    visitor.f64(104, m_ratio);
  }
  // Each field with its file key, its name in the dump and its offset in
  // the byte image.
  template <class Field>
  void keyed(Field &&field) {
    field("LUMA_THRESHOLD", "m_lumaThreshold", 0, m_lumaThreshold);
    field("LUMA_THRESHOLD_MAX", "m_lumaThresholdMax", 8, m_lumaThresholdMax);
    field("CHROMA_THRESHOLD", "m_chromaThreshold", 16, m_chromaThreshold);
    field("CHROMA_THRESHOLD_MAX", "m_chromaThresholdMax", 24, m_chromaThresholdMax);
    field("RATIO", "m_ratio", 32, m_ratio);
  }

  double m_lumaThreshold = 0.3;
  std::int16_t m_lumaThresholdMax = 25;
  double m_chromaThreshold = 0.1;
  std::int16_t m_chromaThresholdMax = 10;
  double m_ratio = 0.6;
};
