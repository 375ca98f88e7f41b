// The neutral gamma-adjustment settings: gamma and mean-level thresholds,
// an edge threshold, a neutral black offset and a scalar.
#pragma once

#include <cstdint>

#include "OrvFieldVisitor.h"

struct OrvNeutralGammaAdjustParams {
  // The record's share of the parameter file's byte image.
  static constexpr std::uint32_t kByteSize = 56;

  void fields(OrvFieldVisitor &visitor) {
    visitor.f64(100, m_lowThreshold);
    visitor.f64(101, m_highThreshold);
    visitor.f64(102, m_meanLowThresholdPercent);
    visitor.f64(103, m_meanHighThresholdPercent);
    visitor.f64(104, m_edgeThreshold);
    visitor.f64(105, m_neutralBlackOffsetPercent);
    visitor.f64(106, m_citrasScalar);
  }
  // Each field with its file key, its name in the dump and its offset in
  // the byte image.
  template <class Field>
  void keyed(Field &&field) {
    field("LOW_THRESHOLD", "m_lowThreshold", 0, m_lowThreshold);
    field("HIGH_THRESHOLD", "m_highThreshold", 8, m_highThreshold);
    field("MEAN_LOW_THRESHOLD_PERCENT", "m_meanLowThresholdPercent", 16, m_meanLowThresholdPercent);
    field("MEAN_HIGH_THRESHOLD_PERCENT", "m_meanHighThresholdPercent", 24, m_meanHighThresholdPercent);
    field("EDGE_THRESHOLD", "m_edgeThreshold", 32, m_edgeThreshold);
    field("NEUTRAL_BLACK_OFFSET_PERCENT", "m_neutralBlackOffsetPercent", 40, m_neutralBlackOffsetPercent);
    field("CITRAS_SCALAR", "m_citrasScalar", 48, m_citrasScalar);
  }

  double m_lowThreshold = 0.7;
  double m_highThreshold = 2.0;
  double m_meanLowThresholdPercent = 30.07;
  double m_meanHighThresholdPercent = 39.84;
  double m_edgeThreshold = 0.75;
  double m_neutralBlackOffsetPercent = 0.1;
  double m_citrasScalar = 0.6;
};
