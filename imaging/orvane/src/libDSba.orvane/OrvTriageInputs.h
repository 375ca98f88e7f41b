// The inputs of the automatic red-eye analysis's triage, as the area
// capability's dump shows them: the flash state (0, 1, or -1 for not set,
// as resolveTriStateSwitch gives it) and the frame's measures.
#pragma once

#include <cstdint>
#include <ostream>

struct OrvTriageInputs {
  // One line a field, indented by four blanks.
  std::ostream &print(std::ostream &stream) const;

  std::int32_t m_flashFire = -1;
  bool m_bIsPrintable = false;
  float m_probFlesh = 0.0f;
  float m_exposureLevel = 0.0f;
  std::int16_t m_fleshAdjust = 0;
  std::int16_t m_greenEdgeFrequency = 0;
};
