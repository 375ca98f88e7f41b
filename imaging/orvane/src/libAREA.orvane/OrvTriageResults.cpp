/*
 * Weighs a scene's analysis results against the AREA limits and prints them in the same indented
 * style.
 */
#include "OrvTriageResults.h"

// Equality passes at each limit. The flash test refuses only 0, so the default -1, printed as "not
// set", passes it. A NaN exposure or flesh probability makes its comparison false and refuses the
// run.
bool OrvTriageResults::allowsRun(const OrvAreaTriageParameters &limits) const {
  return m_flashFire != 0 && m_bIsPrintable != 0 && limits.m_minExposureLevel <= m_exposureLevel &&
         m_exposureLevel <= limits.m_maxExposureLevel && m_probFlesh >= limits.m_maxProbFlesh &&
         m_fleshAdjust <= limits.m_maxFleshAdjust && m_greenEdgeFrequency <= limits.m_greenEdgeFrequencyThreshold;
}

std::ostream &operator<<(std::ostream &stream, const OrvTriageResults &r) {
  const char *flash = r.m_flashFire == 0 ? "false" : r.m_flashFire == 1 ? "true" : "not set";
  return stream << "    m_flashFire is " << flash << "\n"
                << "    m_bIsPrintable is " << (r.m_bIsPrintable != 0 ? "true" : "false") << "\n"
                << "    m_probFlesh " << r.m_probFlesh << "\n"
                << "    m_exposureLevel " << r.m_exposureLevel << "\n"
                << "    m_fleshAdjust " << r.m_fleshAdjust << "\n"
                << "    m_greenEdgeFrequency " << r.m_greenEdgeFrequency << "\n";
}
