/*
 * Draws a crosshair into the bound picture at the candidate's centre, reduced to whole pixels, and
 * does nothing without a picture or candidate; the instantiations provide it for 8 and 16-bit
 * samples.
 */
#include "RE_Candidate.h"
#include "RE_Correct.h"
#include "RE_Trunc32.h"

template <class T>
void RE_Correct<T>::Mark_Defect(std::int16_t L, std::int16_t t, std::int16_t R, std::int16_t G, std::int16_t B) {
  if (picture == nullptr || candidate == nullptr) return;
  picture->Draw_Crosshair(RE_Trunc32(candidate->center[0]), RE_Trunc32(candidate->center[1]), L, t, R, G, B);
}

template void RE_Correct<std::uint8_t>::Mark_Defect(std::int16_t, std::int16_t, std::int16_t, std::int16_t,
                                                    std::int16_t);
template void RE_Correct<std::int16_t>::Mark_Defect(std::int16_t, std::int16_t, std::int16_t, std::int16_t,
                                                    std::int16_t);
