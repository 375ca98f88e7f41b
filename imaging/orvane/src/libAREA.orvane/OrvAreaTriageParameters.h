// The five limits of an AREA parameter file that decide, before any
// detection, whether a scene is worth searching for red eyes.
#pragma once

#include <cstdint>
#include <ostream>

struct OrvAreaTriageParameters {
  float m_maxProbFlesh = 0.7f;
  float m_minExposureLevel = -3.0f;
  float m_maxExposureLevel = 4.0f;
  std::int16_t m_maxFleshAdjust = 94;
  std::int16_t m_greenEdgeFrequencyThreshold = 864;
};

// One indented line per limit.
std::ostream &operator<<(std::ostream &stream, const OrvAreaTriageParameters &parameters);
