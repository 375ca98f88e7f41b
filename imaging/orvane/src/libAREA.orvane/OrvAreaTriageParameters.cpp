/*
 * Writes the triage limits as text under their member names; the 16-bit limits print as numbers
 * because int16_t is not a character type.
 */
#include "OrvAreaTriageParameters.h"

std::ostream &operator<<(std::ostream &stream, const OrvAreaTriageParameters &p) {
  return stream << "    m_maxProbFlesh " << p.m_maxProbFlesh << "\n"
                << "    m_minExposureLevel " << p.m_minExposureLevel << "\n"
                << "    m_maxExposureLevel " << p.m_maxExposureLevel << "\n"
                << "    m_maxFleshAdjust " << p.m_maxFleshAdjust << "\n"
                << "    m_greenEdgeFrequencyThreshold " << p.m_greenEdgeFrequencyThreshold << "\n";
}
