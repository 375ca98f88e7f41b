// The neutral gamma-adjustment settings that its operand carries.
#pragma once

#include "OrvFieldVisitor.h"

struct OrvNeutralGammaAdjustParams {
  void fields(OrvFieldVisitor &visitor) {
    visitor.f64(100, m_lowThreshold);
    visitor.f64(101, m_highThreshold);
    visitor.f64(102, m_meanLowThresholdPercent);
    visitor.f64(103, m_meanHighThresholdPercent);
    visitor.f64(104, m_edgeThreshold);
    visitor.f64(105, m_neutralBlackOffsetPercent);
    visitor.f64(106, m_citrasScalar);
  }

  double m_lowThreshold = 0;
  double m_highThreshold = 0;
  double m_meanLowThresholdPercent = 0;
  double m_meanHighThresholdPercent = 0;
  double m_edgeThreshold = 0;
  double m_neutralBlackOffsetPercent = 0;
  double m_citrasScalar = 0;
};
