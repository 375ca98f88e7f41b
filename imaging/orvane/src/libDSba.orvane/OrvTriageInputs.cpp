/*
 * Writes the triage inputs as labelled text lines for a dump, changing nothing in them.
 */
#include "OrvTriageInputs.h"

std::ostream &OrvTriageInputs::print(std::ostream &stream) const {
  // Any value other than 0 or 1 prints as not set, so 2 reads the same as -1.
  stream << (m_flashFire == 0   ? "    m_flashFire is false\n"
             : m_flashFire == 1 ? "    m_flashFire is true\n"
                                : "    m_flashFire is not set\n");
  return stream << (m_bIsPrintable ? "    m_bIsPrintable is true\n" : "    m_bIsPrintable is false\n")
                << "    m_probFlesh " << m_probFlesh << "\n"
                << "    m_exposureLevel " << m_exposureLevel << "\n"
                << "    m_fleshAdjust " << m_fleshAdjust << "\n"
                << "    m_greenEdgeFrequency " << m_greenEdgeFrequency << "\n";
}
