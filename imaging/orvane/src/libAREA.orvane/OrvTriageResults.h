// What the scene's other analyses found that the AREA triage weighs: flash,
// printability, flesh probability, exposure, flesh adjustment and green
// edge frequency.
#pragma once

#include <cstdint>
#include <ostream>

#include "OrvAreaTriageParameters.h"

struct OrvTriageResults {
  // 0 false, 1 true, anything else not set.
  std::int32_t m_flashFire = -1;
  std::uint8_t m_bIsPrintable = 1;
  float m_probFlesh = 1.0f;
  float m_exposureLevel = 0.0f;
  std::int16_t m_fleshAdjust = 0;
  std::int16_t m_greenEdgeFrequency = 0;

  // Whether these results let AREA run under the limits (m_maxProbFlesh is
  // a lower bound despite its name).
  bool allowsRun(const OrvAreaTriageParameters &limits) const;
};

std::ostream &operator<<(std::ostream &stream, const OrvTriageResults &results);

// The record under the name the paths give it when they fill it from a
// roll's analysis.
using AreaTriageParams = OrvTriageResults;
